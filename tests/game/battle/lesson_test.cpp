// The two lessons on the battle fixture: their conversations, the pointers, the walk to the ring,
// the kill, the reload, the bomb and the machine gun; and both played from the save that lacks them,
// with the controls each step refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/HelpShieldLayer.h"
#include "battle/SkillButton.h"
#include "battle/UIPause.h"
#include "battle/XGamingDialog.h"
#include "engine/draw/Sprite.h"
#include "engine/system/AudioEngine.h"
#include "menus/ScreenSeams.h"
#include "shop/towcoms.h"
#include "state/GunSlotAttributes.h"
#include "ui/SpriteButton.h"

namespace {

using battletest::StageTest;

// Brings the stage up in the move step by leaving one tutorial mark open. Pointers and enemies are
// looked up by tag number, so a tag changed in the stage has to change here as well.
class MoveLessonFlowTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        select(0, 0, 0);
        // Holds 101 to 110 and 112 and leaves out 111, the mark of the move lesson. It has to be
        // filled in before build(), since the stage is already in its teaching state when SetUp
        // ends, with no frame run in between.
        state->m_vTeachingComplete = {101, 102, 103, 104, 105, 112, 110, 106, 107, 108, 109};
        build();
    }
    // Searches anew on each call, so a null result means that no dialog is up at that moment.
    XGamingDialog* shown() const {
        return dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    }
    // Lets 31 frames pass before the first tap, then gives one tap for each of the conversation's
    // three keys. A conversation with another number of keys would need another count here.
    void talkThrough() {
        tick(31);
        for (int i = 0; i < 3; ++i) tap(400.0f, 300.0f);
    }
    // Places the hero and runs one walking frame, in which the stage compares his position with
    // the ring. The heading is kept as an angle together with its cosine and sine, so the three
    // are set as a matching set: 0, 1 and 0.
    void walkTo(float x, float y) {
        hud->setm_fMoveRadians(0.0f);
        hud->setm_fMoveRadiansCos(1.0f);
        hud->setm_fMoveRadiansSin(0.0f);
        hero->setPosition(x, y);
        hero->changeAction(kHeroWalk, 3, false);
        tick(1);
    }
};

TEST_F(MoveLessonFlowTest, TheConversationOpensWithoutHoldingTheBattleAndItsEndPutsUpThePointers) {
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    XGamingDialog* d = shown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getZOrder(), 1000);
    EXPECT_EQ(d->getKeys(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(stage->isPaused());
    // No pointer may exist while the talk is still up. The search starts at the stage's parent
    // because the five end up under two parents, three on the map and two on the panel.
    for (int tag : {1111, 1112, 1113, 1129, 1130}) EXPECT_EQ(testsupport::findByTag(stage->getParent(), tag), nullptr);
    talkThrough();
    EXPECT_EQ(shown(), nullptr);
    struct Pic {
        int tag;
        bool onMap;
        const char* frame;
        int depth;
    };
    // The depths must be worked out in float and in this order. Just below 2147483648 floats lie
    // 128 apart, so 455 and 505 both round to 512 in the first subtraction and both end at
    // 2147483008, while 585 ends at 2147482880. Integer arithmetic would give 2147483093 for the
    // first row, and the exact comparison below would fail.
    const Pic pics[] = {
        {1111, true, "quan_xuanzhong.png", static_cast<int>(2147483648.0f - 455.0f - 100.0f)},
        {1112, true, "jiantou.png", static_cast<int>(2147483648.0f - 505.0f - 100.0f)},
        {1113, true, "zi_tishi0fd3.png", static_cast<int>(2147483648.0f - 585.0f - 100.0f)},
        {1129, false, "jiantou_yaogan.png", 99},
        {1130, false, "jiantou_yaogan_zi.png", 99},
    };
    // The map and the panel have different classes, so one side is cast to give the conditional a
    // common type. The lookup by tag also proves which of the two parents holds the pointer.
    for (const Pic& p : pics) {
        engine::Node* n = (p.onMap ? static_cast<engine::Node*>(map) : hud)->getChildByTag(p.tag);
        ASSERT_NE(n, nullptr) << p.tag;
        EXPECT_NE(testsupport::findByFrame(n, p.frame), nullptr) << p.tag;
        EXPECT_EQ(n->getZOrder(), p.depth) << p.tag;
    }
    EXPECT_EQ(map->getChildByTag(1111)->getPosition(), (engine::Vec2{1080.0f, 455.0f}));
    EXPECT_EQ(hud->getChildByTag(1130)->getPosition(), (engine::Vec2{259.5f, 232.5f}));
    // The stick arrow bobs between its two points.
    engine::Node* arrow = hud->getChildByTag(1129);
    // Both start outside the expected range, so the first frame replaces them. The 70 frames have
    // to cover a sweep to each end, and an arrow standing still would give equal values and fail
    // one of the two checks.
    float low = 1000.0f, high = 0.0f;
    for (int i = 0; i < 70; ++i) {
        tick(1);
        low = std::min(low, arrow->getPositionX());
        high = std::max(high, arrow->getPositionX());
    }
    EXPECT_NEAR(low, 146.0f, 0.5f);
    EXPECT_NEAR(high, 166.0f, 0.5f);
}

TEST_F(MoveLessonFlowTest, TheKillBringsTheReloadStepWithItsPointers) {
    director->addASp01ToPool(kSp01Girl);  // the fixture's waves pool none of the lesson's kind
    talkThrough();
    // A start 21 units from the ring's centre leaves the step as it is and one of 19 ends it,
    // which pins the limit close to 20 from both sides.
    walkTo(1080.0f + 21.0f, 455.0f);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    walkTo(1080.0f + 19.0f, 455.0f);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
    ASSERT_NE(enemy, nullptr) << logText();
    EXPECT_EQ(enemy->getKind(), kSp01Girl);
    // While the enemy lives the step must hold, so a few idle frames come before the kill.
    tick(3);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    // The remove flag stands in for a kill by bullets. The stage acts on it in the next frame,
    // which takes the enemy off the map and out of the director's list and moves the lesson on.
    enemy->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingFillDanJia);
    EXPECT_EQ(map->getChildByTag(StageScene::kTeachingSp01Tag), nullptr);
    // From here on the enemy pointer serves only for this lookup, and the test reads nothing
    // through it once the enemy has left the map.
    EXPECT_FALSE(director->getm_pSp01s()->containsObject(enemy));
    // These two belong to the kill step and normally go at the first touch of the fire stick. No
    // such touch was made here, so the kill itself has to clear them.
    for (int tag : {1114, 1115}) EXPECT_EQ(hud->getChildByTag(tag), nullptr) << tag;
    engine::Node* arrow = hud->getChildByTag(1116);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 100);
    engine::Node* hint = hud->getChildByTag(1117);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getZOrder(), 101);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{607.0f, 166.0f}));
    EXPECT_NE(testsupport::findByFrame(hint, "zi_tishsai04.png"), nullptr);
}

// Takes over the helpers of the move lesson but calls StageTest::SetUp directly, because the
// parent's SetUp would build the first level with the other set of marks.
class BombLessonFlowTest : public MoveLessonFlowTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        select(0, 0, 1);
        // With 111 present and 112 absent the second level opens the bomb lesson. 110 is left out
        // too, so that the gun step after the bomb is still to be done.
        state->m_vTeachingComplete = {111, 101, 102, 103, 104, 105, 106, 107, 108, 109};
        build();
    }
};

TEST_F(BombLessonFlowTest, EightEnemiesOnTheRingThenTheBombBringsTheShieldOverGunSlotOne) {
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getKeys(), (std::vector<std::string>{"4", "5", "6"}));
    // The ring is complete before the conversation is tapped away. Its enemies carry the tags 1120
    // to 1127 in the order of their angles.
    for (int i = 0; i < 8; ++i) {
        auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(1120 + i));
        ASSERT_NE(enemy, nullptr) << i;
        EXPECT_EQ(enemy->getKind(), kSp01Boy);
        // Neighbours stand 45 degrees apart on a circle of radius 120 around (685, 518). For i = 2
        // the angle is a quarter turn, which gives (685, 638); the tolerance covers the rounded
        // value of pi.
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        EXPECT_NEAR(enemy->getPositionX(), 685.0f + 120.0f * std::cos(a), 0.01f) << i;
        EXPECT_NEAR(enemy->getPositionY(), 518.0f + 120.0f * std::sin(a), 0.01f) << i;
        EXPECT_TRUE(director->getm_pSp01s()->containsObject(enemy));
    }
    talkThrough();
    ASSERT_NE(hud->getChildByTag(1118), nullptr);
    EXPECT_EQ(hud->getChildByTag(1118)->getRotation(), -90.0f);
    ASSERT_NE(hud->getChildByTag(1119), nullptr);
    EXPECT_EQ(hud->getChildByTag(1119)->getPosition(), (engine::Vec2{587.0f, 212.0f}));
    tick(2);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);

    // Tag 1123 is the fourth place on the ring, and it is the first enemy to die. One death is
    // enough to end the step, so its neighbour 1122 must still be on the map afterwards.
    auto* first = dynamic_cast<Sp01*>(map->getChildByTag(1123));
    first->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingUseJiQiang);
    EXPECT_EQ(map->getChildByTag(1123), nullptr);
    EXPECT_FALSE(director->getm_pSp01s()->containsObject(first));
    EXPECT_NE(map->getChildByTag(1122), nullptr);
    for (int tag : {1118, 1119}) EXPECT_EQ(hud->getChildByTag(tag), nullptr) << tag;
    // The bomb's mark is set at the kill, while 110 stays open until the gun slot has been
    // pressed.
    EXPECT_TRUE(state->isThisTeachingComplete(112));
    EXPECT_FALSE(state->isThisTeachingComplete(110));
    auto* shield = dynamic_cast<HelpShieldLayer*>(hud->getChildByTag(110));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getZOrder(), 2147483647);
    EXPECT_TRUE(shield->isHighlighted(hud->getm_pSecondGun()));
    const engine::Node* hint = testsupport::findByFrame(shield, "jx_dianji.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{345.5f, 126.0f}));
}

// ---- both lessons from the save that lacks them --------------------------------------------------

// The save fixture of the lessons in the writable folder, read at the start as the boot does.
class LessonSaveTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ScreenSeams::resetAll();
        // Counts openings of the shop in place of building its dialog. The lambda holds this
        // fixture's address, so TearDown has to reset the seams before the fixture goes away.
        ScreenSeams::setShopDialogOpener([this](engine::Node*, int) { ++shopsOpened; });
        loadLessonSave();
    }
    void TearDown() override {
        ScreenSeams::resetAll();
        StageTest::TearDown();
    }
    // Each step relies on the one before: the file is put in place, the old shared state is
    // dropped, a new one is made and the file is read into it. The state member must be taken
    // again here, or it would still point at the dropped object.
    void loadLessonSave() {
        const std::string save = RecordStore::getFilename(RecordStore::kSaveBaseName);
        // Overwriting is needed because some tests load the save more than once, after a lesson
        // may have written its own progress to the same file.
        std::filesystem::copy_file(testsupport::fixturesDir() + "/state/lessons/emberfold_db", save,
                                   std::filesystem::copy_options::overwrite_existing);
        UISetLayerb::purgeShared();
        state = UISetLayerb::shared();
        GameRecord::LoadGameProgress();
        // Guards the fixture itself: with 111 already in the save no move lesson would start, and
        // the tests would fail further on for a less obvious reason.
        ASSERT_FALSE(state->isThisTeachingComplete(111));
    }
    // Marks have to be set before this call, since building the stage is what picks the lesson.
    void start(int difficulty, int chapter, int level) {
        select(difficulty, chapter, level);
        build();
    }
    XGamingDialog* shown() const {
        return dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    }
    void talkThrough() {
        tick(31);
        for (int i = 0; i < 3; ++i) tap(400.0f, 300.0f);
    }
    void walkInto(float dx) {
        hud->setm_fMoveRadians(0.0f);
        hud->setm_fMoveRadiansCos(1.0f);
        hud->setm_fMoveRadiansSin(0.0f);
        hero->setPosition(1080.0f + dx, 455.0f);
        hero->changeAction(kHeroWalk, 3, false);
        tick(1);
    }
    // Counts plays over the whole list kept by the audio engine. Callers compare a count taken
    // before the press with one taken after it, so earlier plays do no harm.
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const std::string& p : engine::AudioEngine::getInstance()->playedEffectPaths()) n += p == path ? 1 : 0;
        return n;
    }
    // Looks the slot up on each call. A reference kept across loadLessonSave() or savedMarks()
    // would belong to a state that has been purged.
    GunSlotAttributes& slot0() { return state->getGunSlotAttributes(0); }
    // Reads the flag between press and release, while the finger is still down. The release is
    // sent whatever the result, so that no held touch leaks into the next probe.
    bool fireTaken() {
        touchBegan(2, 722.0f, 78.0f);
        const bool taken = HudLayer::m_bIsShooting;
        touchEnded(2, 722.0f, 78.0f);
        return taken;
    }
    // Works like fireTaken(), with a touch number of its own and the flag of the move stick.
    bool moveTaken() {
        touchBegan(3, 135.0f, 95.0f);
        const bool taken = HudLayer::m_bIsHeld;
        touchEnded(3, 135.0f, 95.0f);
        return taken;
    }
    // Pause, shop and coin magnet: what any of them would open or set.
    bool anyTopButtonTaken() {
        tap(771.0f, 447.0f);
        tap(711.0f, 450.0f);
        tap(769.0f, 393.5f);
        // The shop count is not set back between calls, so one opening makes later calls in the
        // same test report true as well.
        return testsupport::findByClass(hud, "UIPause") || testsupport::findByClass(hud, "towcoms") ||
               shopsOpened > 0 || state->getStopSp01Move();
    }
    // The save file read back into a fresh game state (which replaces the running one) lists every
    // one of these tutorial marks.
    bool savedMarks(const std::vector<int32_t>& ids) {
        UISetLayerb::purgeShared();
        state = UISetLayerb::shared();
        GameRecord::LoadGameProgress();
        for (int32_t id : ids)
            if (!state->isThisTeachingComplete(id)) return false;
        return saveMatchesState();
    }
    void tapAmmo() { tap(622.0f, 44.5f); }
    void tapBomb() { tap(756.0f, 189.0f); }
    void tapFreeze() { tap(756.0f, 264.0f); }

    int shopsOpened = 0;
};

TEST_F(LessonSaveTest, TheSaveStartsALessonOnlyOnItsLevel) {
    struct Case {
        int d, c, l;
        std::vector<int32_t> alsoDone;
        int32_t start;
        const char* keys;
    };
    // Each row changes one thing about a lesson's start. The second level without 111 simply runs,
    // so the bomb lesson waits for the move lesson's mark; with 112 added it runs plainly again,
    // and difficulty 1 starts neither lesson.
    const Case cases[] = {
        {0, 0, 0, {}, kGameStateTeachingMove, "1"},      {1, 0, 0, {}, kGameStateRunning, nullptr},
        {0, 1, 0, {}, kGameStateRunning, nullptr},      {0, 0, 2, {}, kGameStateRunning, nullptr},
        {0, 0, 1, {}, kGameStateRunning, nullptr},      {0, 0, 1, {111}, kGameStateTeachingBombKill, "4"},
        {0, 0, 1, {111, 112}, kGameStateRunning, nullptr}, {1, 0, 1, {111}, kGameStateRunning, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + "-" + std::to_string(c.c) + "-" + std::to_string(c.l) + " +" +
                     std::to_string(c.alsoDone.size()));
        // The old stage is released before the state it was built on is purged by the reload.
        engine::safeRelease(stage);
        loadLessonSave();
        // Extra marks go in after the load, which replaces the state, and before the stage is
        // built from it.
        for (int32_t id : c.alsoDone) state->doCompleteTeachingType(id);
        start(c.d, c.c, c.l);
        EXPECT_EQ(stage->getm_nGameState(), c.start);
        XGamingDialog* d = shown();
        // Compares presence with presence: a row without a key demands that no dialog is up, and a
        // row with one makes sure there is a dialog to read.
        ASSERT_EQ(d != nullptr, c.keys != nullptr);
        if (d) {
            EXPECT_EQ(d->getKeys().front(), c.keys);
        }
    }
}

TEST_F(LessonSaveTest, TheMoveStepTakesOnlyTheMoveStick) {
    start(0, 0, 0);
    talkThrough();
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    for (int tag : {1111, 1112, 1113}) EXPECT_NE(map->getChildByTag(tag), nullptr) << tag;
    for (int tag : {1129, 1130}) EXPECT_NE(hud->getChildByTag(tag), nullptr) << tag;
    slot0()[GunSlotAttributes::kBulletsLeft] = 3.0f;  // an ammunition press would buy
    // With two of each in stock, a press that got through would show up as a lower count.
    state->m_nBombNum = 2;
    state->m_nFrozenNum = 2;
    const int32_t coins = state->getCoinsValue();
    const int ice = effectCount("raw/ice.mp3");
    EXPECT_FALSE(fireTaken());
    EXPECT_FALSE(anyTopButtonTaken());
    tapAmmo();
    EXPECT_EQ(hud->getReloadFlag(0), 0);
    EXPECT_EQ(state->getCoinsValue(), coins);
    tapBomb();
    tapFreeze();
    EXPECT_FALSE(stage->isBombSequenceActive());
    EXPECT_EQ(effectCount("raw/ice.mp3"), ice);
    EXPECT_EQ((std::vector<int32_t>{state->m_nBombNum, state->m_nFrozenNum}), (std::vector<int32_t>{2, 2}));
    // The counterpart to the refusals above: the same kind of touch does work on the move stick,
    // so the others were not refused merely because touches fail to arrive.
    EXPECT_TRUE(moveTaken());
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
}

TEST_F(LessonSaveTest, TheMoveLessonRunsToTheReloadsEndAndSavesItsMark) {
    start(0, 0, 0);
    talkThrough();
    walkInto(19.0f);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getPosition(), map->getm_pEntrys().front());
    ASSERT_NE(hud->getChildByTag(1114), nullptr);
    ASSERT_NE(hud->getChildByTag(1115), nullptr);
    // The first fire touch takes the pointer away.
    touchBegan(2, 722.0f, 78.0f);
    EXPECT_TRUE(HudLayer::m_bIsShooting);
    EXPECT_EQ(hud->getChildByTag(1114), nullptr);
    EXPECT_EQ(hud->getChildByTag(1115), nullptr);
    touchEnded(2, 722.0f, 78.0f);

    enemy->setm_bRemove(true);
    tick(1);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingFillDanJia);
    // The reload step: the fire stick and the top row refuse; the ammunition button buys.
    EXPECT_FALSE(fireTaken());
    EXPECT_FALSE(anyTopButtonTaken());
    // Leaves the slot short of its capacity, so that the ammunition button has something to buy.
    slot0()[GunSlotAttributes::kBulletsLeft] = 3.0f;
    const int32_t coins = state->getCoinsValue();
    tapAmmo();
    ASSERT_EQ(hud->getReloadFlag(0), 1);
    EXPECT_LT(state->getCoinsValue(), coins);
    // Paying starts the reload but does not finish the lesson; the mark comes with the reload's
    // end.
    EXPECT_FALSE(state->isThisTeachingComplete(111));
    int frames = 0;
    // The limit of 600 frames keeps a reload that never ends from hanging the test, and the state
    // check after the loop then fails.
    while (stage->getm_nGameState() == kGameStateTeachingFillDanJia && frames < 600) {
        tick(1);
        ++frames;
    }
    EXPECT_GT(frames, 1);  // the reload takes its time
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    EXPECT_EQ(hud->getReloadFlag(0), 0);
    EXPECT_EQ(slot0()[GunSlotAttributes::kBulletsLeft], slot0()[GunSlotAttributes::kCapacity]);
    EXPECT_EQ(hud->getChildByTag(1116), nullptr);
    EXPECT_EQ(hud->getChildByTag(1117), nullptr);
    EXPECT_TRUE(state->isThisTeachingComplete(111));
    EXPECT_TRUE(savedMarks({111}));
    // The same file must lack 112, which shows that savedMarks() can say no and that one lesson
    // does not mark the other.
    EXPECT_FALSE(savedMarks({112}));
}

// Opens the bomb lesson with its talk finished and two bombs and two freezes in stock. The mark
// and the counts are set before start(), so the stage is built with them.
class BombLessonSaveTest : public LessonSaveTest {
protected:
    void SetUp() override {
        LessonSaveTest::SetUp();
        state->doCompleteTeachingType(111);
        state->m_nBombNum = 2;
        state->m_nFrozenNum = 2;
        start(0, 0, 1);
        ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
        talkThrough();
        tick(10);  // past the bomb button's first cool-down
    }
    // Gives null once the enemy at that place has left the map.
    Sp01* ring(int i) const { return dynamic_cast<Sp01*>(map->getChildByTag(1120 + i)); }
};

TEST_F(BombLessonSaveTest, TheBombStepRefusesTheSticksAndTheTopRowAndTheFreezeOnlyCounts) {
    ASSERT_NE(hud->getChildByTag(1118), nullptr);
    EXPECT_FALSE(moveTaken());
    EXPECT_FALSE(fireTaken());
    EXPECT_FALSE(anyTopButtonTaken());
    const int ice = effectCount("raw/ice.mp3");
    ASSERT_EQ(state->m_nSkillButtonUseCount, 0);
    std::vector<int32_t> waits;
    // No frame runs between this record and the comparison below, so a changed count could only
    // come from the freeze press.
    for (int i = 0; i < 8; ++i) waits.push_back(ring(i)->getm_nSp01PauseCount());
    tapFreeze();
    EXPECT_EQ(state->m_nSkillButtonUseCount, 1);  // the level's free use is spent on it
    EXPECT_EQ(state->m_nFrozenNum, 2);
    EXPECT_EQ(effectCount("raw/ice.mp3"), ice);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ring(i)->getm_nSp01PauseCount(), waits[static_cast<size_t>(i)]) << i;
    EXPECT_NE(hud->getChildByTag(1118), nullptr);
    // The bomb then costs a bomb.
    tapBomb();
    EXPECT_EQ(state->m_nBombNum, 1);
    EXPECT_TRUE(stage->isBombSequenceActive());
    // Dropping the bomb does not end the step; that takes a kill, and no frame has run yet.
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
}

// Pinned: with no bombs, a freeze first spends the level's free use, and the bomb's offer is refused
// in the lesson, so the lesson waits.
TEST_F(BombLessonSaveTest, WithNoBombsAFreezeFirstLeavesTheLessonWaiting) {
    state->m_nBombNum = 0;
    tapFreeze();
    tick(130);  // past the freeze button's cool-down
    tapBomb();
    EXPECT_FALSE(stage->isBombSequenceActive());
    EXPECT_EQ(testsupport::findByClass(stage->getParent(), "towcoms"), nullptr);
    EXPECT_NE(hud->getChildByTag(1118), nullptr);
    // A long wait in which nothing may move on: the step ends with a kill, and all eight enemies
    // are still standing.
    tick(300);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
    for (int i = 0; i < 8; ++i) EXPECT_NE(ring(i), nullptr) << i;
}

TEST_F(BombLessonSaveTest, TheFreeBombTakesThePointerAndItsFirstKillBringsTheGunStep) {
    tapBomb();
    EXPECT_TRUE(stage->isBombSequenceActive());
    EXPECT_EQ(state->m_nBombNum, 2);  // free
    EXPECT_EQ(state->m_nSkillButtonUseCount, 1);
    // The pointers go with the press itself, before the bomb has killed anything.
    EXPECT_EQ(hud->getChildByTag(1118), nullptr);
    EXPECT_EQ(hud->getChildByTag(1119), nullptr);
    int frames = 0;
    while (stage->getm_nGameState() == kGameStateTeachingBombKill && frames < 600) {
        tick(1);
        ++frames;
    }
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingUseJiQiang) << frames;
    EXPECT_TRUE(state->isThisTeachingComplete(112));
    ASSERT_NE(dynamic_cast<HelpShieldLayer*>(hud->getChildByTag(110)), nullptr);

    // Only gun slot 1 is reached: the first slot and the pause button, open in this step, are held.
    const int32_t slot = state->m_nCurGunSlot;
    // If slot 1 were already chosen, the check after the last tap would pass without any switch.
    ASSERT_NE(slot, 1);
    tap(HudLayer::kGunSlotX[0], HudLayer::kGunSlotY);
    tap(771.0f, 447.0f);
    tap(400.0f, 240.0f);
    EXPECT_EQ(state->m_nCurGunSlot, slot);
    EXPECT_EQ(testsupport::findByClass(hud, "UIPause"), nullptr);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingUseJiQiang);
    EXPECT_NE(hud->getChildByTag(110), nullptr);

    // One tap has to do two jobs: it ends the lesson and also reaches the slot button, so the gun
    // really changes.
    tap(HudLayer::kGunSlotX[1], HudLayer::kGunSlotY);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
    EXPECT_TRUE(state->isThisTeachingComplete(110));
    EXPECT_EQ(hud->getChildByTag(110), nullptr);
    EXPECT_EQ(state->m_nCurGunSlot, 1);
    EXPECT_EQ(state->m_nCurGunType, state->m_mEquipGuns.at(1));
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 1);
    // 111 was marked in SetUp and is absent from the fixture's save, so finding it shows that the
    // file has been written since then.
    EXPECT_TRUE(savedMarks({110, 111, 112}));
}

// Pinned: the lessons' enemies are in the director's list and stepped by the lesson too, so they are
// updated twice a frame. A hit's freeze counts down once an update, which shows it.
TEST_F(LessonSaveTest, TheLessonsEnemiesAreUpdatedTwiceAFrame) {
    start(0, 0, 0);
    talkThrough();
    walkInto(19.0f);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    auto* lesson = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
    ASSERT_NE(lesson, nullptr);
    // An ordinary enemy serves as the measure for a single update per frame.
    Sp01* other = addWalkingSp01({300.0f, 300.0f});
    ASSERT_NE(other, nullptr);
    // Both start at 10, so after one frame two updates leave 8 and one leaves 9.
    lesson->setm_nSp01PauseCount(10);
    other->setm_nSp01PauseCount(10);
    tick(1);
    EXPECT_EQ(lesson->getm_nSp01PauseCount(), 8);
    EXPECT_EQ(other->getm_nSp01PauseCount(), 9);

    // The second half repeats the measurement on the bomb lesson, whose enemies are stepped in a
    // different state of the stage.
    engine::safeRelease(stage);
    loadLessonSave();
    state->doCompleteTeachingType(111);
    start(0, 0, 1);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
    talkThrough();
    auto* ringed = dynamic_cast<Sp01*>(map->getChildByTag(1125));
    ASSERT_NE(ringed, nullptr);
    ringed->setm_nSp01PauseCount(10);
    tick(1);
    EXPECT_EQ(ringed->getm_nSp01PauseCount(), 8);
}

}  // namespace
