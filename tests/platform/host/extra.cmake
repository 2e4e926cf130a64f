# The host's option and script parsing, its dumps and its exit line live in the shared library's own
# sources.
target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/platform/shell/host/HostOptions.cpp"
                                 "${CMAKE_SOURCE_DIR}/platform/shell/host/DesktopHost.cpp"
                                 "${CMAKE_SOURCE_DIR}/platform/shell/host/BattleBot.cpp")
