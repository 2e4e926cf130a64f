# The host's option and script parsing lives in the shared library's own sources.
target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/platform/shell/host/HostOptions.cpp")
target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/platform/shell/host")
