#pragma once
// A fresh world for the battle tests: the game state, audio helper and cloud helper purged, the
// level fixtures or the generated pack as resources, a new game's state and a save file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "cloud/PlayfabHelper.h"
#include "state/RecordStore.h"
#include "battle/StageScene.h"
#include "state/UISetLayerb.h"
#include "engine/data/FileUtils.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace battletest {

inline void purgeBattle() {
    GameTask::purgeShared();
    UISetLayerb::purgeShared();
    MusicHelper::purgeShared();
    PlayfabHelper::purgeInstance();
}

class BattleTest : public testsupport::WorldTest {
protected:
    // The level fixtures unless a test wants the generated pack.
    virtual std::string resourceRoot() const { return testsupport::fixturesDir() + "/levels"; }

    void SetUp() override {
        static const bool registered = [] {
            testsupport::addResetHook(purgeBattle);
            return true;
        }();
        (void)registered;
        WorldTest::SetUp();
        purgeBattle();
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot());
        state = UISetLayerb::shared();
        GameRecord::initDate();
        GameRecord::SaveGameProgress();
    }

    void select(int difficulty, int chapter, int level) {
        state->m_nCurDifficult = difficulty;
        state->m_nCurBigLevel = chapter;
        state->m_nCurLittleLevel = level;
    }

    static std::vector<uint8_t> readSave() {
        std::ifstream in(RecordStore::getFilename(RecordStore::kSaveBaseName), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The save file holds exactly the state as it stands.
    bool saveMatchesState() const { return readSave() == GameRecord::encode(*state); }

    UISetLayerb* state = nullptr;
};

}  // namespace battletest
