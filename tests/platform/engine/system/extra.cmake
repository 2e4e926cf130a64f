# The local test server (cpp-httplib is a compiled library on Debian).
if(NOT TARGET PkgConfig::EMBERFOLD_DATA_HTTPLIB)
  pkg_check_modules(EMBERFOLD_DATA_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
target_link_libraries(${target} PRIVATE PkgConfig::EMBERFOLD_DATA_HTTPLIB)
