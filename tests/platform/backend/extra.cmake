# The stand-in server runs in-process; raw HTTP checks use cpp-httplib's client.
target_link_libraries(${target} PRIVATE backend_server)
