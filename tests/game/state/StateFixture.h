#pragma once
// The game-state world: the shared fresh world (temporary writable folder, fixed clock, seeded
// generator, log capture) with the small fixture tables as resources, or the generated pack, and
// the game-state and daily-task singletons purged between tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "state/UISetLayerb.h"
#include "engine/system/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Random.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace statetest {

// 2026-03-14 12:00:00 UTC.
constexpr int64_t kNoon = 1773489600;

inline int64_t unixOf(int year, int month, int day, int hour = 12) {
    // Days from the civil date (proleptic Gregorian).
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe - 719468) * 86400 + hour * 3600;
}

inline void purgeGame() {
    GameTask::purgeShared();
    UISetLayerb::purgeShared();
}

class StateTest : public testsupport::WorldTest {
protected:
    // Fixture tables unless a test asks for the generated pack.
    virtual std::string resourceRoot() const { return testsupport::fixturesDir() + "/state"; }

    void SetUp() override {
        static const bool registered = [] {
            testsupport::addResetHook(purgeGame);
            return true;
        }();
        (void)registered;
        WorldTest::SetUp();
        purgeGame();
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot());
        engine::Clock::setFixed(kNoon, 0, 0);
    }

    std::filesystem::path dir() const { return std::filesystem::path(writableDir()); }
    std::filesystem::path savePath() const { return writablePath("emberfold_db"); }
    bool saveExists() const { return std::filesystem::exists(savePath()); }

    std::vector<uint8_t> readSave() const {
        std::ifstream in(savePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeSave(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The boot's order for a device without a save: the state, the new-game values, a save.
    UISetLayerb* bootNewGame() {
        UISetLayerb* s = UISetLayerb::shared();
        GameRecord::initDate();
        GameRecord::SaveGameProgress();
        return s;
    }
};

}  // namespace statetest
