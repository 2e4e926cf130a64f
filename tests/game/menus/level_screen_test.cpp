// The level screen: the eight buttons of a new game's first chapter with their glow, digits, grades
// and sweep, the chapter titles, presses on locked and open levels, Continue and Back, and the
// current level reset on every build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "menus/UILittleLevelLayer.h"
#include "ui/UILoadingi.h"
#include "engine/draw/Sprite.h"

namespace {

using menutest::ScreenWorldTest;

// These cases build the level screen on the fixture's game state and check it from two sides: the
// node tree that was built, and what a press leaves behind in m_state, routed(), m_analytics and
// clicks(). Levels are counted from 0 in code and from 1 in the digits on the buttons. Building a
// screen rewrites m_nCurLittleLevel, so a case sets up unlocked levels and chapter before the
// build and reads the current level after it. Routed screens and analytics add up within a case
// unless it clears them.
class LevelScreenTest : public ScreenWorldTest {
protected:
    // Looks at direct children only and keeps their order, which the digit checks rely on: the
    // chapter's number comes first and the level's second.
    static std::vector<engine::Node*> childrenOf(engine::Node* parent, const std::string& className) {
        std::vector<engine::Node*> found;
        for (engine::Node* n : parent->getChildren())
            if (n->getClassName() == className) found.push_back(n);
        return found;
    }
    // A button's own sprite of that frame, not its face.
    static engine::Sprite* childWithFrame(SpriteButton* parent, const std::string& frame) {
        for (engine::Node* n : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            // On an open button the face and the glow carry the same frame name, so only the
            // pointer comparison keeps the face from being returned as the glow.
            if (sprite && sprite != parent->getFace() && sprite->getFrameName() == frame) return sprite;
        }
        return nullptr;
    }
};

TEST_F(LevelScreenTest, ANewGamesFirstChapterShowsTwoGradedLevelsTheOpenThirdWithItsSweepAndFiveLocked) {
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    // Index 2 is the third level, the highest one open in a new game.
    EXPECT_EQ(m_state->m_nCurLittleLevel, 2);
    EXPECT_FALSE(loggedNoFrame()) << logText();
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE(level);
        SpriteButton* button = screen->getLevelButton(level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), level);
        EXPECT_EQ(button->getZOrder(), 2);
        EXPECT_TRUE(button->getZoomInOnHighlight());
        // Two rows of four, 115 apart. Level 5, for example, sits at x = 226 + 115 * 1 = 341 in
        // the lower row, y = 165.
        EXPECT_EQ(button->getPosition(), engine::Vec2(226.0f + 115.0f * (level % 4), level < 4 ? 285.0f : 165.0f));
        engine::Node* sweep = button->getChildByTag(UILittleLevelLayer::kSweepTag);
        // Locked buttons leave the loop here, before the check that a sweep exists, because they
        // hold nothing but their face.
        if (level >= 3) {
            EXPECT_EQ(button->getFace()->getFrameName(), "an_guanqia02.png");
            EXPECT_EQ(button->getChildrenCount(), 1u) << "the face only";
            continue;
        }
        EXPECT_EQ(button->getFace()->getFrameName(), "an_guanqia04.png");
        engine::Sprite* glow = childWithFrame(button, "an_guanqia04.png");
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getPosition(), engine::Vec2(0.0f, -6.0f));
        EXPECT_EQ(glow->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
        EXPECT_EQ(glow->getZOrder(), 0);
        engine::Sprite* frame = childWithFrame(button, "an_guanqia.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getZOrder(), 10);
        EXPECT_EQ(frame->getPosition(), engine::Vec2(0.0f, 0.0f));
        const auto digits = childrenOf(button, "UILoadingi");
        // An ASSERT, since the lines below index both entries.
        ASSERT_EQ(digits.size(), 2u);
        EXPECT_EQ(static_cast<UILoadingi*>(digits[0])->getString(), "1");
        EXPECT_EQ(digits[0]->getPosition(), engine::Vec2(21.0f, 76.0f));
        EXPECT_EQ(static_cast<UILoadingi*>(digits[1])->getString(), std::to_string(level + 1));
        EXPECT_EQ(digits[1]->getPosition(), engine::Vec2(58.0f, 76.0f));
        for (engine::Node* d : digits) {
            // With the anchor at (0, 1) the positions above are the digits' top-left corners, not
            // their centres.
            EXPECT_EQ(d->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
            EXPECT_EQ(d->getZOrder(), 3);
        }
        engine::Sprite* separator = childWithFrame(button, "shuzi_22x28_bai02.png");
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(separator->getPosition(), engine::Vec2(44.0f, 65.0f));
        engine::Sprite* grade = childWithFrame(button, "pingjia_S.png");
        // Levels 0 and 1 have been cleared and show a grade. Level 2 is open but not yet cleared,
        // so the lookup must come back null there.
        EXPECT_EQ(grade != nullptr, level < 2);
        if (grade) {
            EXPECT_EQ(grade->getPosition(), engine::Vec2(52.0f, 25.0f));
            EXPECT_EQ(grade->getZOrder(), 15);
        }
        // All open buttons own a sweep, but only the current level's is visible. A press can
        // therefore move the highlight by switching visibility, without building nodes.
        ASSERT_NE(sweep, nullptr);
        EXPECT_EQ(sweep->getZOrder(), 1);
        EXPECT_EQ(sweep->isVisible(), level == 2);
        EXPECT_EQ(sweep->getContentSize(), engine::Size(button->getContentSize().width - 23.0f, 10.0f));
        // These factors give source * destination + destination, so the sweep brightens what lies
        // under it and a black source pixel changes nothing. The outer parentheses around the
        // expected value keep the macro from splitting it at the comma inside the braces.
        EXPECT_EQ(static_cast<engine::Sprite*>(sweep)->getBlendFunc(),
                  (engine::BlendFunc{engine::blend::kDstColor, engine::blend::kOne}));
    }
    EXPECT_EQ(screen->getTitle()->getFrameName(), "zi_zmdd.png");
    EXPECT_EQ(screen->getTitle()->getPosition(), engine::Vec2(400.0f, 455.0f));
}

// The sweep falls 74 units, from 84 to 10, in 1.2 s, which is 72 frames. show() has already run
// one frame, so after tick(35) the count is 36: half the way, y = 84 - 37 = 47.
TEST_F(LevelScreenTest, TheSweepRunsDownInOnePointTwoSecondsAndJumpsBack) {
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    engine::Node* sweep = screen->getLevelButton(2)->getChildByTag(UILittleLevelLayer::kSweepTag);
    EXPECT_EQ(sweep->getPosition(), engine::Vec2(12.0f, 84.0f - 74.0f / 72.0f)) << "one frame in";
    tick(35);
    EXPECT_NEAR(sweep->getPositionY(), 84.0f - 74.0f * 36.0f / 72.0f, 0.01f);
    EXPECT_FLOAT_EQ(sweep->getPositionX(), 12.0f);
    // The count is now 73, one frame into the second pass, so y is near 83. A sweep that had
    // stopped at the bottom would be at 10.
    tick(37);  // past 1.2 s: back at the top and going down again
    EXPECT_GT(sweep->getPositionY(), 80.0f);
    // The glow is picked by its z-order of 0 among the button's own children. The parent test
    // drops deeper nodes and the face is excluded by pointer.
    engine::Node* glow = testsupport::findAll(screen->getLevelButton(2), [&](engine::Node* n) {
                             return n->getZOrder() == 0 && n != screen->getLevelButton(2)->getFace() &&
                                    n->getParent() == screen->getLevelButton(2);
                         }).front();
    tick(180 - 72);  // 3 s from the start: faded out
    // 73 + 108 makes 181 frames, one past the 3 s mark, hence an upper bound instead of an exact
    // zero.
    EXPECT_LE(static_cast<engine::Sprite*>(glow)->getOpacity(), 5);
}

TEST_F(LevelScreenTest, ChapterTitlesFollowTheCurrentChapter) {
    const char* titles[] = {"zi_zmdd.png", "zi_jxl.png", "zi_dst.png", "zi_ssq.png", "zi_tsg.png", "zi_tcc.png",
                            "zi_tsg.png"};
    // Chapters 4 and 6 share one title picture, so the table has seven entries but six different
    // names.
    for (int chapter = 0; chapter < 7; ++chapter) {
        SCOPED_TRACE(chapter);
        m_state->m_nCurBigLevel = chapter;
        // The title is already chosen inside create(), so the screen needs no running scene here.
        UILittleLevelLayer* screen = UILittleLevelLayer::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getTitle()->getFrameName(), titles[chapter]);
    }
}

TEST_F(LevelScreenTest, TheNumbersReadTheChapterAndTheLevel) {
    m_state->m_nCurDifficult = 1;
    m_state->m_nCurBigLevel = 4;
    // The arguments are difficulty, chapter and level, all counted from 0. Levels 0 and 5 are
    // opened with a gap between them, which tells "highest open level" apart from "number of open
    // levels": the current level must be 5, not 1.
    m_state->unClockLittleLevel(1, 4, 0);
    m_state->unClockLittleLevel(1, 4, 5);
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    EXPECT_EQ(m_state->m_nCurLittleLevel, 5);
    const auto digits = childrenOf(screen->getLevelButton(5), "UILoadingi");
    ASSERT_EQ(digits.size(), 2u);
    // Chapter index 4 reads "5" and level index 5 reads "6".
    EXPECT_EQ(static_cast<UILoadingi*>(digits[0])->getString(), "5");
    EXPECT_EQ(static_cast<UILoadingi*>(digits[1])->getString(), "6");
    EXPECT_EQ(childWithFrame(screen->getLevelButton(5), "pingjia_S.png"), nullptr) << "never cleared";
    // Level 1 lies in the gap and stays locked although a higher level is open.
    EXPECT_EQ(screen->getLevelButton(1)->getFace()->getFrameName(), "an_guanqia02.png");
}

TEST_F(LevelScreenTest, ALockedPressChangesNothing) {
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    press(screen->getLevelButton(5));
    // The press did reach the button, as the click shows. Without this line the checks below would
    // also pass for a tap that hit nothing.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(m_state->m_nCurLittleLevel, 2);
    EXPECT_TRUE(routed().empty());
    EXPECT_TRUE(m_analytics.empty());
    EXPECT_TRUE(screen->getLevelButton(2)->getChildByTag(UILittleLevelLayer::kSweepTag)->isVisible());
}

// One row for each state of the store tutorial flag, with the screen the router must build and the
// scene id it must leave in the state.
struct OpenPressCase {
    const char* name;
    bool storeTutorialDone;
    const char* screen;
    int32_t sceneId;
};

TEST_F(LevelScreenTest, AnOpenPressSetsTheLevelAndGoesOnToTheStoreHub) {
    const OpenPressCase cases[] = {
        {"store hub", true, "UIStoreLayer", 4},
        {"level loading under the redirect", false, "LoadingLayer", 5},
    };
    for (const OpenPressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list behind routed(), so each pass can compare it with a single screen name.
        UISetLayerb::clearRouterBuiltScreens();
        m_analytics.clear();
        m_state->m_bStoreTeachingDone = c.storeTutorialDone;
        m_state->m_vUnClockGuns.clear();
        // The build puts the current level back to 2, so pressing level 0 is a real change in the
        // second pass too.
        UILittleLevelLayer* screen = show<UILittleLevelLayer>();
        press(screen->getLevelButton(0));
        EXPECT_EQ(m_state->m_nCurLittleLevel, 0);
        EXPECT_EQ(routed(), std::vector<std::string>{c.screen});
        EXPECT_EQ(m_state->m_nSceneId, c.sceneId);
        EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Continue"});
        // The old screen is still there right after the press, so the highlight's move from level
        // 2 to level 0 can be read before the frames below replace it.
        EXPECT_TRUE(screen->getLevelButton(0)->getChildByTag(UILittleLevelLayer::kSweepTag)->isVisible());
        EXPECT_FALSE(screen->getLevelButton(2)->getChildByTag(UILittleLevelLayer::kSweepTag)->isVisible());
        tick(40);
    }
}

TEST_F(LevelScreenTest, ContinueCarriesTheCurrentLevelAndBackReturnsToTheChapters) {
    m_state->m_bStoreTeachingDone = true;
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    press(buttonShowing(screen, "an_continue.png"));
    EXPECT_EQ(routed(), std::vector<std::string>{"UIStoreLayer"});
    EXPECT_EQ(m_state->m_nCurLittleLevel, 2);
    tick(40);

    screen = show<UILittleLevelLayer>();
    press(buttonShowing(screen, "an_return.png"));
    // The list was not cleared after Continue, so both screens appear, in the order of the
    // presses.
    EXPECT_EQ(routed(), (std::vector<std::string>{"UIStoreLayer", "UIBigLevelLayer"}));
    EXPECT_EQ(m_state->m_nSceneId, 3);
    EXPECT_EQ(m_analytics, (std::vector<std::string>{"StartPlay/Continue", "StartPlay/Back"}));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(LevelScreenTest, EveryBuildResetsTheCurrentLevelToTheHighestOpenOne) {
    m_state->m_nCurLittleLevel = 0;  // as after playing level 1 and leaving the battle
    show<UILittleLevelLayer>();
    EXPECT_EQ(m_state->m_nCurLittleLevel, 2);
    m_state->unClockLittleLevel(0, 0, 3);
    // A value that is neither the old highest level (2) nor the new one (3), so only a reset
    // during the build can give 3.
    m_state->m_nCurLittleLevel = 1;
    UILittleLevelLayer* screen = show<UILittleLevelLayer>();
    EXPECT_EQ(m_state->m_nCurLittleLevel, 3);
    EXPECT_FALSE(screen->getLevelButton(2)->getChildByTag(UILittleLevelLayer::kSweepTag)->isVisible());
    EXPECT_TRUE(screen->getLevelButton(3)->getChildByTag(UILittleLevelLayer::kSweepTag)->isVisible());
}

}  // namespace
