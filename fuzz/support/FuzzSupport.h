#pragma once
// What the fuzz targets share: a silent log, one temporary folder per run (removed at exit), and
// whole-file writes of the input into it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace fuzzsupport {

inline void quietLog() {
    static const bool done = [] {
        engine::setLogSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)done;
}

// The run's folder, ending in "/". In memory where the system offers it: the stores under test
// sync every write, which a disk makes slow.
inline const std::string& tempFolder() {
    static const std::string dir = [] {
        char shm[] = "/dev/shm/emberfold_fuzz_XXXXXX";
        char tmp[] = "/tmp/emberfold_fuzz_XXXXXX";
        const char* got = mkdtemp(shm);
        if (!got) got = mkdtemp(tmp);
        if (!got) std::abort();
        static const std::string made = got;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return made + "/";
    }();
    return dir;
}

inline void writeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}
inline void writeFile(const std::string& path, std::string_view text) {
    writeFile(path, text.data(), text.size());
}

// Writes the input as a resource file: the run's folder is the resource root from the first call.
inline void writeResource(const std::string& name, const void* data, size_t size) {
    static const bool rooted = [] {
        quietLog();
        engine::FileUtils::getInstance()->setResourceRoot(tempFolder());
        return true;
    }();
    (void)rooted;
    writeFile(tempFolder() + name, data, size);
}

}  // namespace fuzzsupport
