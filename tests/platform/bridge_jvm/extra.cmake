# Starts a real JVM in the test process: link libjvm, and give the test the shell's jar and a jar whose
# platform class has the wrong signatures.
find_package(JNI REQUIRED)
find_package(Java REQUIRED COMPONENTS Development)
include(UseJava)
target_link_libraries(${target} PRIVATE ${JAVA_JVM_LIBRARY} ${CMAKE_DL_LIBS})
add_jar(${target}_badsig
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/badsig/com/vantorel/tools/Platform.java"
  OUTPUT_NAME bridge_jvm_badsig)
get_target_property(_shell_jar emberfold-shell JAR_FILE)
get_target_property(_badsig_jar ${target}_badsig JAR_FILE)
add_dependencies(${target} emberfold-shell ${target}_badsig)
target_compile_definitions(${target} PRIVATE
  EMBERFOLD_SHELL_JAR="${_shell_jar}"
  EMBERFOLD_BADSIG_JAR="${_badsig_jar}")
if(TARGET emberfold)
  add_dependencies(${target} emberfold)
  target_compile_definitions(${target} PRIVATE EMBERFOLD_SHARED_LIBRARY="$<TARGET_FILE:emberfold>")
endif()
