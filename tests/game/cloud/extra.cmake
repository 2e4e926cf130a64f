# The stand-in server runs in-process on 127.0.0.1; zlib is the CRC-32 oracle.
target_link_libraries(${target} PRIVATE backend_server ZLIB::ZLIB)
