/*
 * Runs story conversations against a small live battle and checks what the player sees and what
 * the battle does meanwhile. A test opens a conversation through the stage, by hand, or by letting
 * the wave script name it, then drives it with frames and touches. The bars slide in first, then
 * each touch moves to the next key, and the touch after the last line closes the dialog. The stage
 * shows one conversation at a time and queues the others. It keeps the battle held until the last
 * one is gone. The wave clock, the enemies' wait counts and the pause flag are the witnesses for
 * that.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "DirectorFixture.h"
#include "battle/XGamingDialog.h"
#include "battle/darklayerba.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"

namespace {

using battletest::StageTest;

// Base for conversations opened directly through the stage. The helpers look the dialog up again
// on each call, because a touch can close one conversation and open the next.
class StoryDialogTest : public StageTest {
protected:
    // The base set-up and build() must come first, since stage and state are used right after
    // them. The battle is put into the running state so that a stopped clock can only mean a
    // conversation holds it.
    void SetUp() override {
        StageTest::SetUp();
        build();
        stage->setm_nGameState(kGameStateRunning);
        table = &state->m_dDialogTable;
    }
    // Null means that no conversation is on the hud; the cast passes a null lookup through.
    XGamingDialog* shown() const {
        return dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    }
    // An empty string stands for both no dialog and no text yet, so tests that care about the
    // difference also check shown().
    std::string line() const {
        XGamingDialog* d = shown();
        return d && d->getTextLabel() ? d->getTextLabel()->getString() : "";
    }
    // Expected texts are read from the table, so rewording a line does not break a test. The key
    // must exist.
    std::string textOf(const char* key) const { return table->at(key).asValueMap().at("text").asString(); }
    // Wave clock in seconds. Comparing two readings tells whether the battle moved in between.
    float clock() const { return director->getm_pdarklayerba()->getm_fHasRunTime(); }

    // Borrowed from state, not owned. It points at the live table, so an entry a test adds through
    // state is found here too.
    const engine::ValueMap* table = nullptr;
};

TEST_F(StoryDialogTest, ThreeLinesOneTouchEachWhileTheBattleStandsStill) {
    // An enemy held by a hit counts its hold down once a frame while the battle runs.
    Sp01* held = addWalkingSp01({hero->getPositionX() + 300.0f, hero->getPositionY()});
    ASSERT_NE(held, nullptr);
    // 100 is more than the 61 frames the first line is watched for, so a count that wrongly ran on
    // would show as a lower number and not be hidden by reaching zero.
    held->setm_nSp01PauseCount(100);
    stage->showTextDialog("1,2,3", true);
    XGamingDialog* d = shown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getZOrder(), 100);
    // The three baselines are read after the dialog opens and before any frame runs, so a single
    // frame that leaks into the battle is noticed.
    const float waveClock = clock();
    const engine::Vec2 heroAt = hero->getPosition();
    const int32_t hold = held->getm_nSp01PauseCount();
    // Sliding: touches are taken but do nothing.
    tick(15);
    tap(400.0f, 240.0f);
    EXPECT_EQ(line(), "");
    EXPECT_LT(d->getTopBar()->getPositionY(), 480.0f);
    EXPECT_GT(d->getTopBar()->getPositionY(), XGamingDialog::kTopBarY);
    // 15 and 16 make 31 frames, one more than the 30 that half a second needs, so rounding in the
    // summed frame times cannot leave the bars short.
    tick(16);
    EXPECT_EQ(d->getTopBar()->getPosition(), (engine::Vec2{400.0f, 406.0f}));
    EXPECT_EQ(d->getBottomBar()->getPosition(), (engine::Vec2{400.0f, 74.0f}));
    EXPECT_EQ(line(), textOf("1"));
    // The battle stands still: wave clock, hero and enemies.
    tick(30);
    EXPECT_EQ(clock(), waveClock);
    EXPECT_EQ(hero->getPosition(), heroAt);
    EXPECT_EQ(held->getm_nSp01PauseCount(), hold);
    EXPECT_TRUE(stage->isPaused());
    // The touches land in different places, near a corner as well as in the middle: the position
    // does not matter, only the count.
    tap(700.0f, 400.0f);
    EXPECT_EQ(line(), textOf("2"));
    tap(10.0f, 10.0f);
    EXPECT_EQ(line(), textOf("3"));
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    // Two frames after the close the hold is down by exactly 2, so neither the conversation nor
    // the closing touch used up any of it.
    tick(2);
    EXPECT_GT(clock(), waveClock);
    EXPECT_EQ(held->getm_nSp01PauseCount(), hold - 2);
}

// The bars take their whole 0.5 s: a frame before they arrive they are still on their way and a touch
// shows nothing; once there the first line is up.
TEST_F(StoryDialogTest, TheBarsArriveAfterHalfASecondAndNotBefore) {
    stage->showTextDialog("1,2,3", true);
    XGamingDialog* d = shown();
    ASSERT_NE(d, nullptr);
    // 29 frames are about 0.483 s, just short of the half second.
    tick(29);
    EXPECT_GT(d->getTopBar()->getPositionY(), XGamingDialog::kTopBarY);
    EXPECT_LT(d->getBottomBar()->getPositionY(), XGamingDialog::kBottomBarY);
    tap(400.0f, 240.0f);
    EXPECT_EQ(line(), "");
    // The first line comes up, not the second, so the touch made during the slide was dropped and
    // not saved for later.
    tick(2);
    EXPECT_EQ(d->getTopBar()->getPosition(), (engine::Vec2{400.0f, 406.0f}));
    EXPECT_EQ(d->getBottomBar()->getPosition(), (engine::Vec2{400.0f, 74.0f}));
    EXPECT_EQ(line(), textOf("1"));
    tap(400.0f, 240.0f);
    EXPECT_EQ(line(), textOf("2"));
}

// Checks that portrait and place carry over from one line to the next when the new line does not
// set them, and that a conversation opened with false leaves the battle running.
TEST_F(StoryDialogTest, OneKeyEndsAtTheNextTouchAndPortraitRulesKeepWhatTheyDoNotName) {
    // A line that names neither speaker nor place.
    engine::ValueMap keep;
    keep.set("text", engine::Value("Keep going."));
    keep.set("player", engine::Value("3"));
    keep.set("headPos", engine::Value("0"));
    state->m_dDialogTable.set("keep", engine::Value(keep));
    stage->showTextDialog("1,keep", false);
    XGamingDialog* d = shown();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(stage->isPaused());
    tick(31);
    // "1": the other speaker on the right.
    EXPECT_TRUE(d->getPortrait()->isVisible());
    EXPECT_EQ(d->getPortrait()->getPosition(), (engine::Vec2{589.5f, 230.5f}));
    EXPECT_NE(testsupport::findByFrame(d, "touxiang_fxy.png"), nullptr);
    // Player 3 and headPos 0 keep both.
    tap(400.0f, 240.0f);
    EXPECT_EQ(line(), "Keep going.");
    EXPECT_EQ(d->getPortrait()->getPosition(), (engine::Vec2{589.5f, 230.5f}));
    EXPECT_NE(testsupport::findByFrame(d, "touxiang_fxy.png"), nullptr);
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);

    // A separate conversation puts its speaker on the left. 210.5 mirrors 589.5 about the screen's
    // middle at 400, each 189.5 away from it. The dialog is fetched again through shown(), as d
    // belonged to the closed one.
    stage->showTextDialog("2", true);
    tick(31);
    EXPECT_EQ(line(), textOf("2"));
    EXPECT_EQ(shown()->getPortrait()->getPosition(), (engine::Vec2{210.5f, 230.5f}));
    EXPECT_NE(testsupport::findByFrame(shown(), "touxiang_1.png"), nullptr);
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
}

// A missing key costs no touch: the next key that exists is shown in its place when the bars
// arrive.
TEST_F(StoryDialogTest, AKeyTheTableLacksIsSkippedWithALogLine) {
    ASSERT_EQ(table->find("nokey"), nullptr);
    stage->showTextDialog("nokey,2", true);
    tick(31);
    EXPECT_EQ(line(), textOf("2"));
    EXPECT_TRUE(logContains("XGamingDialog", "no dialog line for key nokey")) << logText();
    // One touch is enough to close, as "2" is the only line that was really shown.
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    // Only missing keys: the conversation ends when the bars arrive and the battle goes on.
    stage->showTextDialog("nokey,gone", true);
    // The hold starts with the opening, before it is known that no key has a line, so it has to be
    // released on this path too.
    EXPECT_TRUE(stage->isPaused());
    tick(31);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
}

// The second request is queued, not stacked: one dialog on the hud and one pending.
TEST_F(StoryDialogTest, ConversationsWaitTheirTurnAndTheBattleResumesAfterTheLast) {
    stage->showTextDialog("1", true);
    stage->showTextDialog("2,3", true);
    EXPECT_EQ(testsupport::findAllByClass(hud, "XGamingDialog").size(), 1u);
    EXPECT_EQ(stage->pendingDialogCount(), 1u);
    tick(31);
    EXPECT_EQ(line(), textOf("1"));
    tap(400.0f, 240.0f);
    // The second opens as the first goes, and the battle stays held.
    XGamingDialog* second = shown();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getKeys(), (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(stage->isPaused());
    // Read after the handover. The second conversation slides its own bars in, so it needs another
    // 31 frames before its first line.
    const float waveClock = clock();
    tick(31);
    EXPECT_EQ(line(), textOf("2"));
    EXPECT_EQ(clock(), waveClock);
    tap(400.0f, 240.0f);
    EXPECT_EQ(line(), textOf("3"));
    EXPECT_TRUE(stage->isPaused());
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    tick(2);
    EXPECT_GT(clock(), waveClock);
}

// The second conversation asks for no hold, yet the one it inherits from the first is kept until
// the queue is empty.
TEST_F(StoryDialogTest, AHeldBattleStaysHeldThroughAWaitingConversationThatHoldsNothing) {
    stage->showTextDialog("1", true);
    stage->showTextDialog("2", false);
    tick(31);
    tap(400.0f, 240.0f);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getKeys(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(stage->isPaused());
    tick(31);
    EXPECT_EQ(line(), textOf("2"));
    EXPECT_TRUE(stage->isPaused());
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
}

TEST_F(StoryDialogTest, AWaveConversationWaitsForALessonOne) {
    // A lesson's conversation does not hold the battle; the wave's opens after it, held.
    XGamingDialog* lesson = XGamingDialog::create(nullptr, nullptr, nullptr, "4");
    ASSERT_NE(lesson, nullptr);
    hud->addChild(lesson, 1000);
    stage->showTextDialog("5", true);
    // Still running: a queued conversation takes its hold when it opens, not when it is requested.
    EXPECT_FALSE(stage->isPaused());
    tick(31);
    EXPECT_EQ(line(), textOf("4"));
    tap(400.0f, 240.0f);
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(stage->isPaused());
    tick(31);
    EXPECT_EQ(line(), textOf("5"));
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
}

// Conversations named by the wave script itself: two in one timeline, the second's queue going on
// with an enemy once it has been shown.
class WaveDialogTest : public battletest::DirectorTest {
protected:
    // Null when no conversation is on the hud, as in the other fixture.
    XGamingDialog* shown() const {
        return dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    }
    std::string line() const {
        XGamingDialog* d = shown();
        return d && d->getTextLabel() ? d->getTextLabel()->getString() : "";
    }
    std::string textOf(const char* key) const {
        return state->m_dDialogTable.at(key).asValueMap().at("text").asString();
    }
};

TEST_F(WaveDialogTest, TwoInOneTimelineAreShownInTurnAndTheBattleWaitsForTheSecond) {
    // The enemy enters 20 frames after its queue's dialog: its wait runs only while the battle does.
    build({{{0.0f, {{1, 0.0f, {"dialog_1"}}, {2, 20.0f, {"dialog_2,3", "chef_1"}}}}}});
    stage->setm_nGameState(kGameStateRunning);
    int frames = 0;
    // The frame limit turns a conversation that does not open into a failure with the log and not
    // an endless loop.
    while (!shown() && frames < 120) {
        tick(1);
        ++frames;
    }
    ASSERT_NE(shown(), nullptr) << logText();
    // Both queues have fired by now: the first conversation is up, the second waits, and the enemy
    // behind it is already taken from its pool.
    tick(5);
    EXPECT_EQ(testsupport::findAllByClass(hud, "XGamingDialog").size(), 1u);
    EXPECT_EQ(stage->pendingDialogCount(), 1u);
    EXPECT_TRUE(stage->isPaused());
    const float waveClock = script->getm_fHasRunTime();
    ASSERT_EQ(activeCount(), 1u);
    Sp01* chef = active(0);
    ASSERT_EQ(chef->getm_eCurActionState(), kSp01StateWaiting);
    // The chef's wait is 20 frames at most, while 62 frames pass before it is compared again. Were
    // it counting, the chef would have appeared.
    const int32_t wait = chef->getm_nSp01PauseCount();
    tick(31);
    EXPECT_EQ(line(), textOf("1"));
    tap(400.0f, 240.0f);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getKeys(), (std::vector<std::string>{"2", "3"}));
    tick(31);
    EXPECT_EQ(line(), textOf("2"));
    EXPECT_TRUE(stage->isPaused());
    EXPECT_EQ(script->getm_fHasRunTime(), waveClock);
    EXPECT_EQ(chef->getm_nSp01PauseCount(), wait);
    EXPECT_FALSE(chef->isVisible());
    // The first touch goes from "2" to "3", the second closes the conversation and lets the battle
    // go on.
    tap(400.0f, 240.0f);
    tap(400.0f, 240.0f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    // 60 frames leave ample room for what is left of the 20 frame wait.
    for (int i = 0; i < 60 && !chef->isVisible(); ++i) tick(1);
    EXPECT_TRUE(chef->isVisible());
    EXPECT_GT(script->getm_fHasRunTime(), waveClock);
}

}  // namespace
