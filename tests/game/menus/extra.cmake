# The Account button's visibility needs a real sign-in: the stand-in server runs in-process.
target_link_libraries(${target} PRIVATE backend_server)
