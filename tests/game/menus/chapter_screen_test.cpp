// The chapter screen: its items and their locks, the entry selection, taps and flings on open and
// locked chapters, Continue and Back, the cloud listener and the outdated-progress message.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "menus/BigLevelScroolView.h"
#include "menus/UIBigLevelLayer.h"
#include "state/GameRecord.h"
#include "ui/MessageAlert.h"
#include "engine/core/Array.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Clock.h"

namespace {

using menutest::ScreenWorldTest;

class ChapterScreenTest : public ScreenWorldTest {
protected:
    UIBigLevelLayer* showSettled() {
        UIBigLevelLayer* screen = show<UIBigLevelLayer>();
        tick(15);  // the 0.2 s entry glide
        return screen;
    }
    static engine::Sprite* item(UIBigLevelLayer* screen, int i) {
        return static_cast<engine::Sprite*>(screen->getCarousel()->getm_pAllNodes()->objectAtIndex(i));
    }
    float stripX(UIBigLevelLayer* screen) const { return screen->getCarousel()->getStrip()->getPositionX(); }
    void fling(float fromX, float toX) {
        touchBegan(1, fromX, 240.0f);
        engine::Clock::advance(0.1);
        touchEnded(1, toX, 240.0f);
        tick(40);
    }
    std::pair<int, int> selection() const { return {m_state->m_nCurDifficult, m_state->m_nCurBigLevel}; }
};

TEST_F(ChapterScreenTest, ANewGameOpensOnTheFirstChapterWithTheOthersGreyAndLocked) {
    UIBigLevelLayer* screen = UIBigLevelLayer::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(stripX(screen), 0.0f) << "the strip starts at 0 and slides in";
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    runScene(scene);
    tick(15);
    EXPECT_FLOAT_EQ(stripX(screen), 266.0f);
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    EXPECT_FALSE(loggedNoFrame()) << logText();

    ASSERT_EQ(screen->getCarousel()->getItemCount(), 18);
    const char* words[] = {"zi_putong.png", "zi_kunnan.png", "zi_diyu.png"};
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* it = item(screen, i);
        EXPECT_EQ(it->getTag(), i);
        EXPECT_EQ(it->getFrameName(), "bgkuang_guanqia_S.png");
        const bool open = i == 0;
        EXPECT_EQ(it->getColor(), open ? engine::Color3B(255, 255, 255) : engine::Color3B(110, 110, 110));
        engine::Node* lock = testsupport::findByFrame(it, "suo_L.png");
        EXPECT_EQ(lock != nullptr, !open);
        if (lock) {
            EXPECT_EQ(lock->getZOrder(), 10);
            EXPECT_EQ(lock->getPosition(), engine::Vec2(179.0f, 128.5f));
        }
        engine::Node* art = testsupport::findByFrame(it, "dg" + std::to_string(i % 6 + 1) + ".png");
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->getZOrder(), -1);
        EXPECT_EQ(art->getPosition(), engine::Vec2(179.0f, 138.5f));
        engine::Node* word = testsupport::findByFrame(it, words[i / 6]);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->getZOrder(), 11);
        EXPECT_EQ(word->getPosition(), engine::Vec2(289.0f, 198.5f));
    }
    BigLevelScroolView* carousel = screen->getCarousel();
    EXPECT_EQ(carousel->getPosition(), engine::Vec2(0.0f, 369.0f));
    EXPECT_EQ(carousel->getContentSize(), engine::Size(358.0f, 257.0f));
    EXPECT_EQ(carousel->getZOrder(), 0);
}

TEST_F(ChapterScreenTest, TheScreensPicturesAndButtonsStandWhereTheyBelong) {
    UIBigLevelLayer* screen = showSettled();
    const struct {
        const char* frame;
        engine::Vec2 at;
        int depth;
        bool button;
    } parts[] = {
        {"uistore_bg.png", {400.0f, 240.0f}, -1, false}, {"an_return.png", {84.0f, 36.0f}, 2, true},
        {"an_continue.png", {711.0f, 36.0f}, 2, true},   {"biaoti.png", {400.0f, 446.5f}, 1, false},
        {"zi_gqxz.png", {400.0f, 455.0f}, 1, false},     {"zhuanpan_icon02.png", {42.5f, 168.0f}, 1, true},
        {"renwu_icon.png", {49.5f, 315.5f}, 1, true},    {"an_guanyu.png", {45.0f, 370.0f}, 1, true},
        {"an_gouwuche.png", {45.0f, 440.0f}, 1, true},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.frame);
        engine::Node* node = p.button ? static_cast<engine::Node*>(buttonShowing(screen, p.frame))
                                      : testsupport::findByFrame(screen, p.frame);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getParent(), screen);
        EXPECT_EQ(node->getPosition(), p.at);
        EXPECT_EQ(node->getZOrder(), p.depth);
        if (p.button) {
            EXPECT_TRUE(static_cast<SpriteButton*>(node)->getZoomInOnHighlight());
        }
    }
    SpriteButton* wheel = buttonShowing(screen, "zhuanpan_icon02.png");
    std::vector<engine::Node*> overlays = testsupport::findAll(wheel, [wheel](engine::Node* n) {
        return n->getParent() == wheel && n != wheel->getFace();
    });
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->getZOrder(), 10);
    EXPECT_EQ(overlays[0]->getPosition(), engine::Vec2(35.0f, 35.0f));
    auto* overlay = static_cast<engine::Sprite*>(overlays[0]);
    // Runs of one frame name, frame by frame: 02, 03, 04 and round again, 0.15 s (9 frames) each.
    std::vector<std::pair<std::string, int>> runs;
    for (int frame = 0; frame < 60; ++frame) {
        if (runs.empty() || runs.back().first != overlay->getFrameName()) runs.push_back({overlay->getFrameName(), 0});
        ++runs.back().second;
        tick(1);
    }
    ASSERT_GE(runs.size(), 6u);
    const std::string cycle[] = {"zhuanpan_icon02.png", "zhuanpan_icon03.png", "zhuanpan_icon04.png"};
    int interiorFrames = 0;
    for (size_t r = 1; r < runs.size(); ++r) {
        const auto at = std::find(std::begin(cycle), std::end(cycle), runs[r - 1].first);
        ASSERT_NE(at, std::end(cycle));
        EXPECT_EQ(runs[r].first, cycle[(at - std::begin(cycle) + 1) % 3]);
        if (r + 1 < runs.size()) {
            // A frame boundary may fall either side of a change.
            EXPECT_NEAR(runs[r].second, 9, 1) << r;
            interiorFrames += runs[r].second;
        }
    }
    EXPECT_NEAR(interiorFrames, 9 * static_cast<int>(runs.size() - 2), 1);
    EXPECT_FALSE(loggedNoFrame()) << logText();
}

TEST_F(ChapterScreenTest, WithHellOpenItOpensOnTheHighestOpenHellChapter) {
    m_state->unClockBigLevel(0, 1);
    m_state->unClockBigLevel(0, 2);
    m_state->unClockDifficultLevel(1);
    m_state->unClockBigLevel(1, 0);
    m_state->unClockDifficultLevel(2);
    for (int c = 0; c < 3; ++c) m_state->unClockBigLevel(2, c);
    UIBigLevelLayer* screen = showSettled();
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    EXPECT_FLOAT_EQ(stripX(screen), 266.0f - 268.0f * 14);
    for (int i : {0, 1, 2, 6, 12, 13, 14}) EXPECT_EQ(item(screen, i)->getColor(), engine::Color3B(255, 255, 255)) << i;
    for (int i : {3, 7, 15, 17}) EXPECT_EQ(item(screen, i)->getColor(), engine::Color3B(110, 110, 110)) << i;
}

TEST_F(ChapterScreenTest, AFlingOntoALockedChapterKeepsTheSelectionAndContinueOpensTheOneBefore) {
    m_state->unClockBigLevel(0, 1);
    UIBigLevelLayer* screen = showSettled();
    ASSERT_EQ(selection(), std::make_pair(0, 1));
    fling(500.0f, 400.0f);  // 1000 px/s leftwards: 333 px, snapped onto chapter 3 (locked)
    EXPECT_EQ(screen->getCarousel()->getTag(), 2);
    EXPECT_FLOAT_EQ(stripX(screen), 266.0f - 268.0f * 2);
    EXPECT_EQ(selection(), std::make_pair(0, 1));
    EXPECT_TRUE(routed().empty()) << "a fling changes no screen";
    EXPECT_EQ(clicks(), 0);

    press(buttonShowing(screen, "an_continue.png"));
    EXPECT_EQ(routed(), std::vector<std::string>{"UILittleLevelLayer"});
    EXPECT_EQ(m_state->m_nSceneId, 2);
    EXPECT_EQ(selection(), std::make_pair(0, 1));
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Continue"});
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ChapterScreenTest, AFlingOntoAnOpenChapterOfAnotherDifficultySetsBoth) {
    m_state->unClockBigLevel(0, 1);
    m_state->unClockDifficultLevel(1);
    m_state->unClockBigLevel(1, 0);
    UIBigLevelLayer* screen = showSettled();
    ASSERT_EQ(selection(), std::make_pair(1, 0));
    // From item 6 to item 1: 1340 px rightwards, two flings (the first snaps to item 3).
    fling(100.0f, 250.0f);
    EXPECT_EQ(screen->getCarousel()->getTag(), 3);
    EXPECT_EQ(selection(), std::make_pair(1, 0)) << "chapter 4 of normal is locked";
    fling(100.0f, 250.0f);
    EXPECT_EQ(screen->getCarousel()->getTag(), 0);
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    press(buttonShowing(screen, "an_continue.png"));
    EXPECT_EQ(routed(), std::vector<std::string>{"UILittleLevelLayer"});
    EXPECT_EQ(selection(), std::make_pair(0, 0));
}

TEST_F(ChapterScreenTest, ATapOnALockedChapterOnlyCentresItAndATapOnAnOpenOneOpensItsLevels) {
    m_state->unClockBigLevel(0, 1);
    m_state->unClockBigLevel(0, 2);
    UIBigLevelLayer* screen = showSettled();
    ASSERT_EQ(selection(), std::make_pair(0, 2));
    tap(400.0f + 268.0f, 240.0f);  // chapter 4, locked
    EXPECT_EQ(clicks(), 1);
    tick(15);
    EXPECT_FLOAT_EQ(stripX(screen), 266.0f - 268.0f * 3);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    EXPECT_TRUE(routed().empty());
    EXPECT_TRUE(m_analytics.empty());
    EXPECT_EQ(m_state->m_nSceneId, 0);

    m_state->m_nCurBigLevel = 0;  // the tap, not the entry, sets the chapter
    tap(400.0f - 268.0f, 240.0f);  // chapter 3, open, beside the centred one
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    EXPECT_EQ(routed(), std::vector<std::string>{"UILittleLevelLayer"});
    EXPECT_EQ(m_state->m_nSceneId, 2);
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Continue"});
}

TEST_F(ChapterScreenTest, BackEndsOnTheMainMenu) {
    UIBigLevelLayer* screen = showSettled();
    press(buttonShowing(screen, "an_return.png"));
    EXPECT_EQ(routed(), std::vector<std::string>{"UIMainMenuLayer"});
    EXPECT_EQ(m_state->m_nSceneId, 0);
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Back"});
    EXPECT_EQ(clicks(), 1);
    tick(30);
    EXPECT_NE(findByClass("UIMainMenuLayer"), nullptr);
}

}  // namespace
