# Runs the desktop host as its own process, the Java shell and the C++ host both, with the stand-in
# server in the test process.
get_target_property(_shell_jar emberfold-shell JAR_FILE)
add_dependencies(${target} emberfold emberfold-host emberfold-shell resources)
target_link_libraries(${target} PRIVATE backend_server)
target_compile_definitions(${target} PRIVATE
  EMBERFOLD_JAVA="${Java_JAVA_EXECUTABLE}"
  EMBERFOLD_SHELL_JAR="${_shell_jar}"
  EMBERFOLD_SHELL_LIBRARY_DIR="$<TARGET_FILE_DIR:emberfold>"
  EMBERFOLD_CPP_HOST="$<TARGET_FILE:emberfold-host>")
