# Runs the C++ host as its own process (no JVM, so the sanitizer build runs it too).
add_dependencies(${target} emberfold-host resources)
target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/platform/shell_jvm/HostProcess.cpp")
target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/platform/shell_jvm")
target_compile_definitions(${target} PRIVATE
  EMBERFOLD_JAVA="java"
  EMBERFOLD_SHELL_JAR=""
  EMBERFOLD_SHELL_LIBRARY_DIR=""
  EMBERFOLD_CPP_HOST="$<TARGET_FILE:emberfold-host>")
