#pragma once
// The world a game benchmark runs in: a temporary writable folder, the sample pack as resources, a
// silent log, a fixed clock and a new game in the game state. Removed again at exit.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "engine/system/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace bench {

struct BenchWorld {
    explicit BenchWorld(const char* name) {
        std::string pattern = "/tmp/emberfold_bench_" + std::string(name) + "_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        engine::setLogSink([](const engine::LogLine&) {});
        engine::Clock::setFixed(1773489600, 0, 0);
        engine::FileUtils::getInstance()->setResourceRoot(EMBERFOLD_RESOURCES_DIR);
        engine::FileUtils::getInstance()->setWritablePath(dir);
        state = UISetLayerb::shared();
        GameRecord::initDate();
    }
    ~BenchWorld() {
        UISetLayerb::purgeShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::setLogSink({});
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    std::string dir;
    UISetLayerb* state = nullptr;
};

}  // namespace bench
