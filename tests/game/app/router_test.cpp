// The scene router: fades, scene ids, the store redirect, superseded changes and sheet residency.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BootWorld.h"
#include "state/UISetLayerb.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace {

using boottest::BootWorld;

// Sends the game from screen to screen through UISetLayerb and checks what the director then runs.
// A route sets the scene id and builds its screen at once, while the running scene changes only in
// later frames, so the tests check the id right after the call and tick before they look at the
// top layer. The sheet tests need no scene change: they call the two swap methods directly and
// look at the frame and texture caches.
class RouterTest : public BootWorld {
protected:
    void SetUp() override {
        BootWorld::SetUp();
        // An empty scene is already running, so the first route has something to fade away from.
        runScene(engine::Scene::create());
        state = UISetLayerb::shared();
    }
    UISetLayerb* state = nullptr;
};

struct RouteCase {
    const char* name;
    std::function<void(UISetLayerb*)> route;
    const char* screen;
    int32_t sceneId;
};

TEST_F(RouterTest, EachRouteFadesToItsScreenAndRecordsTheSceneId) {
    const std::vector<RouteCase> cases = {
        {"MainMenu", [](UISetLayerb* s) { s->replaceToMainMenu(); }, "UIMainMenuLayer", 0},
        {"Chapters", [](UISetLayerb* s) { s->replaceToBigLevelUI(); }, "UIBigLevelLayer", 3},
        {"Levels", [](UISetLayerb* s) { s->replaceToLittleLevelUI(); }, "UILittleLevelLayer", 2},
        {"Loading", [](UISetLayerb* s) { s->replaceToLoading(); }, "LoadingLayer", 5},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No route uses 99, so a route that forgot to write its id would be caught, even when the
        // wanted id is 0.
        state->m_nSceneId = 99;
        const int setUps = built(c.screen);
        c.route(state);
        EXPECT_EQ(state->m_nSceneId, c.sceneId);
        EXPECT_EQ(built(c.screen), setUps + 1);  // set up before the fade starts
        // The new scene takes over at the next frame, so one tick is needed before the fade is the
        // running scene.
        tick(1);
        auto* fade =
            dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
        // The channels cannot be negative, so a sum of 0 means that all three are 0.
        EXPECT_EQ(fade->getCoverColor().r + fade->getCoverColor().g + fade->getCoverColor().b, 0);  // black
        tick(30);
        EXPECT_EQ(topLayer(), c.screen);
        // The fade must have handed over to the plain scene; the right top layer alone would not
        // prove that.
        EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()),
                  nullptr);
    }
}

// The first screen is built although it is never the final one, since building happens inside the
// route call. The later change wins, and nothing of the first screen may be left in the tree.
TEST_F(RouterTest, TwoChangesInOneFrameEndOnTheSecondWithBothBuilt) {
    state->replaceToBigLevelUI();
    state->replaceToMainMenu();
    EXPECT_EQ(state->m_nSceneId, 0);
    EXPECT_EQ(UISetLayerb::routerBuiltScreens(),
              (std::vector<std::string>{"UIBigLevelLayer", "UIMainMenuLayer"}));
    tick(40);
    EXPECT_EQ(topLayer(), "UIMainMenuLayer");
    EXPECT_EQ(findByClass("UIBigLevelLayer"), nullptr);
}

struct StoreCase {
    const char* name;
    bool storeTutorialDone;
    std::vector<int32_t> unlocked;
    const char* screen;
    int32_t sceneId;
};

// The hub is skipped only when both conditions hold: the store tutorial is undone and gun 0 is the
// only one unlocked. The last three cases change one condition at a time, so a test of either
// alone would fail.
TEST_F(RouterTest, StoreRouteGoesToTheHubOrStraightToLoading) {
    const std::vector<StoreCase> cases = {
        {"NewGameOpensTheHub", true, {0, 1}, "UIStoreLayer", 4},
        {"TutorialUndoneOnlyGunZeroLoads", false, {0}, "LoadingLayer", 5},
        {"TutorialUndoneGunOneUnlockedOpensTheHub", false, {0, 1}, "UIStoreLayer", 4},
        {"TutorialDoneOnlyGunZeroOpensTheHub", true, {0}, "UIStoreLayer", 4},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are written for each case, because the same state object serves the whole
        // loop.
        state->m_bStoreTeachingDone = c.storeTutorialDone;
        state->m_vUnClockGuns = c.unlocked;
        state->replaceToUIStore();
        EXPECT_EQ(state->m_nSceneId, c.sceneId);
        tick(40);
        EXPECT_EQ(topLayer(), c.screen);
    }
}

TEST_F(RouterTest, SheetSwapsKeepOnlyOneSetResident) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    const std::vector<std::string> menuOnly = {"pic/text_ui1.plist", "pic/text_ui2.plist"};
    const std::vector<std::string> battleOnly = {"pic/pic_In_gameUI.plist", "pic/picInGame_fullScreen.plist",
                                                 "pic/picInGameBlood.plist", "pic/picInGameJinBi.plist",
                                                 "pic/text_game.plist"};
    // These are checked only after the first swap to the menus; the test makes no claim about them
    // during a battle.
    const std::vector<std::string> shared = {"pic/commonPic.plist", "pic/text_common.plist",
                                             "extension/mf_p.plist", "pic/ui_store1.plist"};

    state->releaseAndRetainCCSpriteFrameCache_Game2UI();
    for (const auto& sheet : menuOnly) EXPECT_TRUE(frames->isSheetLoaded(sheet)) << sheet;
    for (const auto& sheet : shared) EXPECT_TRUE(frames->isSheetLoaded(sheet)) << sheet;
    for (const auto& sheet : battleOnly) EXPECT_FALSE(frames->isSheetLoaded(sheet)) << sheet;
    EXPECT_TRUE(frames->hasSpriteFrame("fengmianzi5.png"));
    EXPECT_TRUE(frames->hasSpriteFrame("mfmmloew.png"));
    EXPECT_EQ(frames->getSpriteFrameByName("pai_zuanssdfhi02.png")->getRect().size.height, 124.0f);

    // Into a battle: nothing of the menus uses its sheets any more.
    state->releaseAndRetainCCSpriteFrameCache_UI2Game();
    for (const auto& sheet : battleOnly) EXPECT_TRUE(frames->isSheetLoaded(sheet)) << sheet;
    for (const auto& sheet : menuOnly) EXPECT_FALSE(frames->isSheetLoaded(sheet)) << sheet;
    // The texture has to go as well as the frames, since it is the image that takes up the memory.
    EXPECT_FALSE(textures->isTextureResident("pic/text_ui1.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("mfmmloew.png"));

    // Back to the menus: the battle sheets go.
    state->releaseAndRetainCCSpriteFrameCache_Game2UI();
    // The swap must work in both directions, so a second trip to the menus has to undo the
    // battle's loading.
    for (const auto& sheet : battleOnly) EXPECT_FALSE(frames->isSheetLoaded(sheet)) << sheet;
    EXPECT_FALSE(textures->isTextureResident("pic/pic_In_gameUI.png"));
    for (const auto& sheet : menuOnly) EXPECT_TRUE(frames->isSheetLoaded(sheet)) << sheet;
}

TEST_F(RouterTest, ASheetStillInUseStaysThroughTheSwap) {
    state->releaseAndRetainCCSpriteFrameCache_Game2UI();
    const auto names = engine::SpriteFrameCache::getInstance()->frameNamesOfSheet("pic/text_ui1.plist");
    // Without this, names.front() below would be undefined for a sheet with no frames.
    ASSERT_FALSE(names.empty());
    engine::SpriteFrame* held = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(names.front());
    // The extra reference is what marks the frame as in use; without it the swap would drop the
    // sheet, as in the test before.
    held->retain();  // a screen that is still alive holds one of its frames
    state->releaseAndRetainCCSpriteFrameCache_UI2Game();
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(names.front()));
    // Balances the retain above, so the frame does not leak past the test.
    held->release();
}

}  // namespace
