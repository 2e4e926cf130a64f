// The HUD's display side on the shared battle: layout, counters, gun-slot pictures, the top-row
// buttons, the notices, the pause and defeat dialogs, the skill buttons and the end hand-offs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/GameFailedLayer.h"
#include "battle/SkillButton.h"
#include "battle/UIPause.h"
#include "engine/core/Director.h"
#include "engine/data/UserDefault.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/system/AudioEngine.h"
#include "menus/ScreenSeams.h"
#include "shop/BuyGunGiftReplaceGun.h"
#include "shop/Libao.h"
#include "shop/towcoms.h"
#include "state/Tools.h"
#include "state/GunSlotAttributes.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

using battletest::StageTest;

// Shared fixture for the display tests. It adds two recorders to StageTest: the analytics strings
// and the last request to open the shop both arrive through ScreenSeams hooks, so a test can check
// where a button leads without a real shop screen. Most tests call startRunning(), press screen
// positions with tap(), let frames pass with tick(), then read the HUD's nodes and the shared
// state.
class HudDisplayTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Hooks are cleared before the new ones go in, so nothing installed elsewhere stays active
        // during this test.
        ScreenSeams::resetAll();
        // An entry has the form type/item, for example "Battle lost/Back". The lambda captures
        // this, so the hook must not outlive the fixture; TearDown's resetAll() sees to that.
        ScreenSeams::setContentSelectObserver(
            [this](const std::string& type, const std::string& item) { analytics.push_back(type + "/" + item); });
        // Replaces the shop opener with a recorder: the press is noted with its parent and depth,
        // and no dialog is built here.
        ScreenSeams::setShopDialogOpener([this](engine::Node* parent, int depth) {
            shopParent = parent;
            shopDepth = depth;
        });
    }
    void TearDown() override {
        // The Director is a singleton and some tests end with an offer open that paused it.
        // Without this resume the next test would start with a paused Director.
        engine::Director::getInstance()->resume();
        // Runs before the base teardown and before the members go away, because the installed
        // lambdas write into analytics, shopParent and shopDepth.
        ScreenSeams::resetAll();
        StageTest::TearDown();
    }

    void startRunning() {
        build();
        // The state is set after build(), so it replaces whatever state the new stage starts in.
        // Tests of the tutorial states change it again afterwards.
        stage->setm_nGameState(kGameStateRunning);
    }

    // Collects the nodes below root whose dynamic type is T or derives from it. The result holds
    // plain pointers without a retain, so it must be fetched again after frames or presses that
    // may remove nodes.
    template <class T>
    std::vector<T*> all(engine::Node* root) const {
        std::vector<T*> out;
        for (engine::Node* n : testsupport::findAll(root, [](engine::Node* n) { return dynamic_cast<T*>(n); })) {
            // The predicate's dynamic_cast has already proved the type, so the static_cast cannot
            // pick a wrong one.
            out.push_back(static_cast<T*>(n));
        }
        return out;
    }
    // Kinds tell the offers apart, as the shop-like offers share the class towcoms. An empty
    // result means that no offer of this kind is open under root.
    std::vector<towcoms*> offersOfKind(engine::Node* root, int kind) const {
        std::vector<towcoms*> out;
        for (towcoms* t : all<towcoms>(root)) {
            if (t->getKind() == kind) out.push_back(t);
        }
        return out;
    }
    // Gives null when the HUD has no button with this id; the tests assert on the result before
    // they use it.
    SkillButton* skillButton(SillButtonID id) const {
        for (SkillButton* b : all<SkillButton>(hud)) {
            if (b->getm_nID() == id) return b;
        }
        return nullptr;
    }
    // The bomb button of a running battle on a level with index 1 (its first use free), `bombs` in stock.
    SkillButton* bombButtonOnASecondLevel(int bombs) {
        // The arguments are difficulty, chapter and level, the level counted from 0, so this is
        // the second level of chapter 2. Selection and stock are both set before the battle is
        // built.
        select(0, 2, 1);
        state->m_nBombNum = bombs;
        startRunning();
        // Two frames run before the button is looked up; the tests then assert that it is ready
        // for a press.
        tick(2);
        return skillButton(kSkillButtonBomb);
    }
    // Converts through the parent, since a node's position is relative to it. The node must have a
    // parent. The result can be compared with layout numbers or passed to tap().
    static engine::Vec2 worldOf(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // A null node or one that is not a sprite gives an empty name, so a missing picture shows up
    // as a failed comparison and not as a crash.
    static std::string frameOf(engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s ? s->getFrameName() : std::string();
    }

    std::vector<std::string> analytics;
    // Stays null until the shop opener runs, which lets a test prove that a press was refused.
    engine::Node* shopParent = nullptr;
    int shopDepth = 0;
};

// ---- layout ---------------------------------------------------------------------------------------

TEST_F(HudDisplayTest, CountersGaugeAndGunSlotsStandWhereTheLayoutPutsThem) {
    // The four amounts differ from one another, so a label wired to the wrong counter cannot pass
    // by chance. They are set before the build.
    state->setCoinsValue(1234);
    state->setGemsValue(56);
    state->m_nBombNum = 3;
    state->m_nFrozenNum = 4;
    startRunning();
    tick(1);
    struct Label {
        UILoadingi* label;
        engine::Vec2 at;
        std::string text;
    };
    // Positions are in world space, since the labels need not be direct children of the HUD.
    const std::vector<Label> labels = {
        {hud->getm_pNBCurCoinsNum(), {528.0f, 457.0f}, "1234"},
        {hud->getm_pNBCurZuanNum(), {649.0f, 458.5f}, "56"},
        {hud->getBombCount(), {771.0f, 174.0f}, "3"},
        {hud->getFreezeCount(), {771.0f, 249.0f}, "4"},
    };
    for (const Label& l : labels) {
        ASSERT_NE(l.label, nullptr) << l.text;
        EXPECT_EQ(worldOf(l.label), l.at) << l.text;
        EXPECT_EQ(l.label->getString(), l.text);
    }
    ASSERT_NE(hud->getm_pAndBulletProgressSprite(), nullptr);
    // Picture 014 is the gauge's full step; the empty one is 000.
    EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), "n_zidanj014.png");
    EXPECT_GT(hud->getm_fAndBulletProgressSpriteHeight(), 0.0f);
    EXPECT_EQ(hud->getm_pAndBulletProgressSprite()->getParent(), static_cast<engine::Node*>(hud->getm_pGameUIBatch()));

    // New game: guns 0 and 1 in slots 0 and 1, slots 2 and 3 empty.
    SpriteButton* slots[4] = {hud->getm_pFirstGun(), hud->getm_pSecondGun(), hud->getm_pThirdGun(),
                              hud->getm_pFourGun()};
    // The last two entries are the picture of an empty slot.
    const char* pictures[4] = {"shouqiangxiao1.png", "jiqiangx1.png", "aocao_zhuangbei_Ingame.png",
                               "aocao_zhuangbei_Ingame.png"};
    for (int n = 0; n < 4; ++n) {
        ASSERT_NE(slots[n], nullptr);
        // The slots sit in one row at y 40. Other tests press them by number: x 300 is slot 0, 370
        // is slot 1 and 440 is slot 2.
        EXPECT_EQ(slots[n]->getPosition(), (engine::Vec2{HudLayer::kGunSlotX[n], 40.0f}));
        EXPECT_EQ(frameOf(slots[n]->getFace()), pictures[n]) << n;
    }
    ASSERT_NE(hud->getSelectionFrame(), nullptr);
    EXPECT_EQ(hud->getSelectionFrame()->getPosition(), (engine::Vec2{300.0f, 40.0f}));
    EXPECT_EQ(frameOf(hud->getm_pHP_green()), "n_aocao02.png");
    EXPECT_EQ(hud->getm_pHP_green()->getPosition(), (engine::Vec2{66.2f, 455.6f}));
    EXPECT_GT(hud->getm_fGreenRectWidth(), 0.0f);
    // The starting gun's magazine, full.
    const GunSlotAttributes& slot0 = state->getGunSlotAttributes(0);
    // The labels show whole bullets, so the float capacity is cut to an int before the comparison.
    const std::string capacity = std::to_string(static_cast<int>(slot0[GunSlotAttributes::kCapacity]));
    EXPECT_EQ(hud->getm_pNBCurBulletAll()->getString(), capacity);
    EXPECT_EQ(hud->getm_pNBCurBulletResidue()->getString(), capacity);
    ASSERT_NE(hud->getChildByTag(HudLayer::kCoinMagnetTag), nullptr);
    // 480 - 86.5 = 393.5, the height at which other tests press the coin magnet.
    EXPECT_EQ(hud->getChildByTag(HudLayer::kCoinMagnetTag)->getPosition(), (engine::Vec2{769.0f, 480.0f - 86.5f}));
    EXPECT_EQ(hud->getm_pAutoSkillIcons()->count(), 3u);
    // Both notices exist from the start but are hidden; later events merely switch their
    // visibility.
    EXPECT_FALSE(hud->getTouchScreenToContinue()->isVisible());
    EXPECT_FALSE(hud->getSkillBg()->isVisible());
}

// Ownership is set before the build, because the build decides whether the button is made at all.
TEST_F(HudDisplayTest, AnOwnedCoinMagnetHasNoButton) {
    state->m_bHasXijin = true;
    startRunning();
    EXPECT_EQ(hud->getChildByTag(HudLayer::kCoinMagnetTag), nullptr);
}

// Covers both forms of giveGunBtnSprite: the one that makes a button for a gun and the one that
// changes the picture of an existing button. They differ for 22, the value of an empty slot: a new
// button gets the empty-slot picture, an existing one is left as it was.
TEST_F(HudDisplayTest, GunPicturesByGunType) {
    build();
    struct Case {
        int gun;
        const char* picture;
    };
    const Case cases[] = {{0, "shouqiangxiao1.png"}, {9, "jiqiangx3.png"}, {15, "jujix4.png"},
                          {16, "jiatlx.png"},        {17, "rpgx.png"},      {22, "aocao_zhuangbei_Ingame.png"}};
    for (const Case& c : cases) {
        SpriteButton* button = HudLayer::giveGunBtnSprite(c.gun);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(frameOf(button->getFace()), c.picture) << c.gun;
    }
    // An existing button keeps its picture for a value without one.
    SpriteButton* button = HudLayer::giveGunBtnSprite(9);
    HudLayer::giveGunBtnSprite(button, 22);
    EXPECT_EQ(frameOf(button->getFace()), "jiqiangx3.png");
    // A gun that has a picture does replace the old one, so the unchanged picture above came from
    // the value 22 and not from a call without effect.
    HudLayer::giveGunBtnSprite(button, 16);
    EXPECT_EQ(frameOf(button->getFace()), "jiatlx.png");
}

TEST_F(HudDisplayTest, TheSelectionFrameMovesToASlotInATenthOfASecond) {
    build();
    hud->setGunZheDangPos(2);
    // Three frames are 0.05 s, half of the move from slot 0 at x 300 to slot 2 at x 440, so the
    // frame must still be short of its goal.
    tick(3);
    EXPECT_LT(hud->getSelectionFrame()->getPositionX(), 440.0f);
    // Seven frames in all make about 0.117 s, just past the tenth of a second.
    tick(4);
    EXPECT_EQ(hud->getSelectionFrame()->getPosition(), (engine::Vec2{440.0f, 40.0f}));
    // Slot 4 has no place in the row of four, so the frame must stay at slot 2 however long the
    // test waits.
    hud->setGunZheDangPos(4);
    tick(10);
    EXPECT_EQ(hud->getSelectionFrame()->getPosition(), (engine::Vec2{440.0f, 40.0f}));
}

// ---- top row and the pause dialog -----------------------------------------------------------------

TEST_F(HudDisplayTest, TopRowButtonsAreRefusedInTheTutorialStates) {
    build();
    // Steps through the states by number, both ends included, so it depends on the tutorial
    // enumerators standing in one unbroken run.
    for (int gameState = kGameStateTeaching; gameState <= kGameStateTeachingBombKill; ++gameState) {
        stage->setm_nGameState(gameState);
        tap(771, 447);  // pause
        tap(711, 450);  // shop
        tap(769, 393.5f);  // coin magnet
        EXPECT_TRUE(all<UIPause>(hud).empty()) << gameState;
        EXPECT_EQ(shopParent, nullptr) << gameState;
        EXPECT_TRUE(all<towcoms>(hud).empty()) << gameState;
        // A refusal must come before the side effects: if the enemy stop were set first, a refused
        // press would freeze the tutorial's enemies with no dialog to explain it.
        EXPECT_FALSE(state->getStopSp01Move()) << gameState;
    }
    // In this state the shop press is accepted. The same tap that was refused above now stops the
    // enemies, shows the touch-to-continue notice and opens the shop.
    stage->setm_nGameState(kGameStateTeachingUseJiQiang);
    tap(711, 450);
    EXPECT_EQ(shopParent, hud);
    EXPECT_EQ(shopDepth, HudLayer::kDialogDepth);
    EXPECT_TRUE(state->getStopSp01Move());
    EXPECT_TRUE(hud->getTouchScreenToContinue()->isVisible());
}

TEST_F(HudDisplayTest, TheCoinMagnetStopsTheEnemiesAndOpensItsOffer) {
    startRunning();
    // The press does two things, and the stop is a flag in the shared state, not a pause of the
    // stage.
    tap(769, 393.5f);
    EXPECT_TRUE(state->getStopSp01Move());
    const auto offers = offersOfKind(hud, HudLayer::kCoinMagnetOfferKind);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getZOrder(), HudLayer::kOfferDepth);
}

TEST_F(HudDisplayTest, PauseHoldsTheBattleAndContinueResumesIt) {
    startRunning();
    tap(771, 447);
    ASSERT_EQ(all<UIPause>(hud).size(), 1u);
    EXPECT_EQ(all<UIPause>(hud)[0]->getZOrder(), HudLayer::kDialogDepth);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths().back(), "raw/anjian.mp3");
    // The step log is cleared after the pause press, so anything in it afterwards would come from
    // a battle frame that ran during the pause.
    steps.clear();
    tick(5);
    EXPECT_EQ(steps, "");  // the battle layer's frame does not run
    EXPECT_TRUE(stage->isPaused());
    tap(597, 211);  // continue
    EXPECT_FALSE(stage->isPaused());
    EXPECT_FALSE(hud->isPaused());
    // One frame is enough to show the battle running again. The dialog itself takes longer to go,
    // so its removal is checked ten frames later.
    tick(1);
    EXPECT_NE(steps, "");
    tick(10);
    EXPECT_TRUE(all<UIPause>(hud).empty());
}

TEST_F(HudDisplayTest, MusicOffPausesItAtOnceAndOnResumesIt) {
    startRunning();
    tap(771, 447);
    // The dialog's row lies at y 211 with a step of 96: quit at x 213, music at 309, effects at
    // 405, mode at 501 and continue at 597.
    UIPause* pause = all<UIPause>(hud).at(0);
    EXPECT_FALSE(pause->getMusicOffMark()->isVisible());
    tap(309, 211);
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayMusic());
    // The volume is read without a tick in between, so the change has to happen within the press
    // itself.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(pause->getMusicOffMark()->isVisible());
    tap(309, 211);
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayMusic());
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(pause->getMusicOffMark()->isVisible());

    tap(405, 211);
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayEffect());
    EXPECT_TRUE(pause->getEffectOffMark()->isVisible());
}

TEST_F(HudDisplayTest, TheModeButtonSwitchesTheSticksAtTheirNextTouch) {
    startRunning();
    tap(771, 447);
    UIPause* pause = all<UIPause>(hud).at(0);
    EXPECT_EQ(frameOf(pause->getModeButton()->getFace()), "an_zt_zdmz.png");
    // The press changes the stored mode from 0 to 1 at once, together with the button's picture.
    // The sticks are tried only after the battle has resumed.
    tap(501, 211);
    EXPECT_EQ(state->m_nControlMode, 1);
    EXPECT_EQ(frameOf(pause->getModeButton()->getFace()), "an_zt_zdsd.png");
    tap(597, 211);
    tick(10);
    // Twin sticks: the fire stick now aims.
    touchBegan(3, 722.0f + 40.0f, 78.0f);
    // The touch began 40 to the right of the stick's centre at (722, 78), which is angle 0. The
    // move then goes to 40 above the centre, a quarter turn, so pi/2 or about 1.5708.
    EXPECT_NEAR(hud->getm_fShootRadians(), 0.0f, 1e-5f);
    touchMoved(3, 722.0f, 78.0f + 40.0f);
    EXPECT_NEAR(hud->getm_fShootRadians(), 1.5707964f, 1e-5f);
    touchEnded(3, 722.0f, 118.0f);
    // A second press on the mode button brings the value back to 0, so the two modes alternate.
    tap(771, 447);
    tap(501, 211);
    EXPECT_EQ(state->m_nControlMode, 0);
}

TEST_F(HudDisplayTest, QuitAsksAndYesLeavesForTheLevelScreen) {
    startRunning();
    tap(771, 447);
    tap(213, 211);  // quit
    // The quit press closes the pause dialog and puts the question in its place; ten frames are
    // allowed for that change.
    tick(10);
    EXPECT_TRUE(all<UIPause>(hud).empty());
    const auto confirms = all<GeneralDialog>(hud);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0]->getTarget(), hud);
    // The battle must stay paused while the question is open, although the pause dialog has gone.
    EXPECT_TRUE(stage->isPaused());
    const engine::Vec2 yes = worldOf(confirms[0]->getLeftButton());
    // The button's position is read from the dialog, so this press does not depend on the layout
    // of the question.
    tap(yes.x, yes.y);
    EXPECT_EQ(state->m_nSceneId, 2);
    EXPECT_TRUE(logContains("raw/menu.mp3") || engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

// Follows the longer way back into the battle: pause, quit, no, the offer page, close. The battle
// is to resume at the last step and not at the no.
TEST_F(HudDisplayTest, QuitThenNoResumesTheBattle) {
    startRunning();
    tap(771, 447);
    tap(213, 211);
    tick(10);
    GeneralDialog* confirm = all<GeneralDialog>(hud).at(0);
    const engine::Vec2 no = worldOf(confirm->getRightButton());
    tap(no.x, no.y);
    auto* page = dynamic_cast<Libao*>(testsupport::findByClass(confirm, "Libao"));
    ASSERT_NE(page, nullptr) << "no opens the offer page first";
    // Twenty frames pass to show that the page does not let the battle go on after some delay.
    tick(20);
    EXPECT_TRUE(stage->isPaused()) << "the battle waits for the page";
    const engine::Vec2 close = worldOf(page->getCloseButton());
    tap(close.x, close.y);
    EXPECT_FALSE(stage->isPaused());
    // The scene id is still 0, so answering no has not asked for another screen.
    EXPECT_EQ(state->m_nSceneId, 0);
    tick(10);
    EXPECT_TRUE(all<GeneralDialog>(hud).empty());
    steps.clear();
    tick(1);
    EXPECT_NE(steps, "");
}

// ---- notices --------------------------------------------------------------------------------------

TEST_F(HudDisplayTest, TheWaveBannerShowsTheWaveNumberAndIsGoneAfterTwoAndAHalfSeconds) {
    startRunning();
    hud->showManySSCome();
    engine::Node* banner = testsupport::findByFrame(hud, "zi_boshutishi.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getZOrder(), 99);
    // The banner starts beyond the right edge and is at the middle, x 400, after half a second.
    EXPECT_EQ(banner->getPosition(), (engine::Vec2{900.0f, 240.0f}));
    auto labels = all<UILoadingi>(banner);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), std::to_string(director->getm_nXianShiWaveNum()));
    tick(30);
    EXPECT_EQ(banner->getPosition(), (engine::Vec2{400.0f, 240.0f}));
    // 30 + 117 = 147 frames, or 2.45 s, so the banner is still there. Four more make 151 frames,
    // about 2.52 s, just past its two and a half seconds.
    tick(117);
    EXPECT_NE(testsupport::findByFrame(hud, "zi_boshutishi.png"), nullptr);
    tick(4);
    EXPECT_EQ(testsupport::findByFrame(hud, "zi_boshutishi.png"), nullptr);
}

TEST_F(HudDisplayTest, ThePickUpHintOvershootsAndLeavesAfterFiveAndAHalfSeconds) {
    startRunning();
    hud->showDropGoodsTishi();
    engine::Node* hint = testsupport::findByFrame(hud, "zi_wuzi.png");
    ASSERT_NE(hint, nullptr);
    // Held: the level's own drop points may open boxes, each with a hint of its own, meanwhile.
    hint->retain();
    float least = hint->getPositionX();
    // The lowest x is tracked frame by frame over 0.4 s, because the overshoot is gone again by
    // the time the move ends.
    for (int i = 0; i < 24; ++i) {
        tick(1);
        least = std::min(least, hint->getPositionX());
    }
    EXPECT_LT(least, 384.0f);  // the back-out ease passes the goal, then settles
    EXPECT_FLOAT_EQ(hint->getPositionX(), 384.0f);
    // 24 + 303 = 327 frames, or 5.45 s: still on the HUD. Four more give 331 frames, about 5.52 s,
    // and the hint has been removed.
    tick(303);
    EXPECT_EQ(hint->getParent(), hud);
    tick(4);
    EXPECT_EQ(hint->getParent(), nullptr);
    // Balances the retain above, once the last read of the hint is done.
    hint->release();
}

TEST_F(HudDisplayTest, AGemFliesToTheCornerWithItsSound) {
    startRunning();
    hud->showHasGotAZuanShi(hero->getPosition());
    engine::Node* gem = testsupport::findByFrame(hud, "iconL_zuanshi.png");
    ASSERT_NE(gem, nullptr);
    EXPECT_FLOAT_EQ(gem->getScale(), 0.25f);
    // 31 frames are one more than half a second, when the gem has reached the middle of the screen
    // and its sound has just played.
    tick(31);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths().back(), "raw/zuanshi.mp3");
    EXPECT_EQ(gem->getPosition(), (engine::Vec2{400.0f, 240.0f}));
    // Another 110 frames, about 1.83 s, cover the rest of the gem's way, with two frames to spare
    // before the check that it has been removed.
    tick(60 + 48 + 2);
    EXPECT_EQ(testsupport::findByFrame(hud, "iconL_zuanshi.png"), nullptr);
}

// ---- end of battle --------------------------------------------------------------------------------

TEST_F(HudDisplayTest, TheRatePromptFollowsTheThirdAndSixthWin) {
    startRunning();
    std::vector<size_t> prompts;
    for (int win = 1; win <= 6; ++win) {
        // The dialogs and prompts are left open on purpose, so the numbers add up: the third win
        // brings the first prompt, the fourth and fifth add none and the sixth brings the second.
        hud->showGamewinDialog();
        prompts.push_back(offersOfKind(hud, HudLayer::kRateOfferKind).size());
    }
    EXPECT_EQ(prompts, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
    // The stored counter is back at 0 after the sixth win, so the next prompt is again three wins
    // away.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("askRateMeCount"), 0);
    const auto wins = all<GeneralDialog>(hud);
    ASSERT_EQ(wins.size(), 6u);
    EXPECT_EQ(wins[0]->getZOrder(), HudLayer::kWinDialogDepth);
}

// One selection before and after the next-level press. Levels count from 0, so 7 is the last one
// of a chapter.
struct NextLevelCase {
    const char* name;
    int chapter, level, chapterAfter, levelAfter;
};
// The fixture already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class NextLevelTest : public HudDisplayTest, public ::testing::WithParamInterface<NextLevelCase> {};

// The difficulty, 1 here, must come through unchanged while chapter and level move on.
TEST_P(NextLevelTest, NextLevelAdvancesTheSelection) {
    const NextLevelCase& c = GetParam();
    select(1, c.chapter, c.level);
    startRunning();
    hud->onGameWinDialogNextLevelPressed(nullptr);
    EXPECT_EQ(state->m_nCurDifficult, 1);
    EXPECT_EQ(state->m_nCurBigLevel, c.chapterAfter);
    EXPECT_EQ(state->m_nCurLittleLevel, c.levelAfter);
    EXPECT_NE(state->m_nSceneId, 6);
}

// Three paths: 2/3 goes to 2/4 within the chapter, 2/7 rolls over to 3/0, and 5/7 stays where it
// is because no chapter follows.
INSTANTIATE_TEST_SUITE_P(Cases, NextLevelTest,
                         ::testing::Values(NextLevelCase{"WithinAChapter", 2, 3, 2, 4},
                                           NextLevelCase{"LastOfChapterTwo", 2, 7, 3, 0},
                                           NextLevelCase{"LastOfTheLastChapter", 5, 7, 5, 7}),
                         [](const ::testing::TestParamInfo<NextLevelCase>& info) { return info.param.name; });

TEST_F(HudDisplayTest, TheLossBringsTheDefeatDialogAndTheVideoOffer) {
    startRunning();
    hud->showGameFailedDialog();
    engine::Node* failed = hud->getChildByTag(HudLayer::kFailedDialogTag);
    ASSERT_NE(dynamic_cast<GameFailedLayer*>(failed), nullptr);
    EXPECT_EQ(failed->getZOrder(), HudLayer::kDialogDepth);
    const auto video = offersOfKind(hud, HudLayer::kVideoOfferKind);
    ASSERT_EQ(video.size(), 1u);
    // The video offer lies at its own depth on the HUD next to the dialog, not inside it. It also
    // writes its kind, 15, to the log.
    EXPECT_EQ(video[0]->getZOrder(), HudLayer::kOfferDepth);
    EXPECT_TRUE(logContains("vexmoth: tagindex 15"));
}

// ---- defeat dialog --------------------------------------------------------------------------------

struct ReviveCase {
    // One revive press: bags and gems before it, whether the hero comes back, what is left, and
    // the analytics item that is sent.
    const char* name;
    int bags, gems;
    bool revived;
    int bagsAfter, gemsAfter;
    const char* analytics;
};
class ReviveTest : public HudDisplayTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, ReviveSpendsABagOrTwelveGemsOrOpensTheBagOffer) {
    const ReviveCase& c = GetParam();
    state->m_nFuhuoNum = c.bags;
    state->setGemsValue(c.gems);
    startRunning();
    // Health and game state are set to those of a lost battle, so a revive has something to
    // restore and a refused one can be seen to leave both alone.
    hero->setm_fHP(0.0f);
    stage->setm_nGameState(kGameStateFailed);
    hud->showGameFailedDialog();
    // The video offer sits over the dialog; its cancel closes it.
    ASSERT_EQ(offersOfKind(hud, HudLayer::kVideoOfferKind).size(), 1u);
    // The offer has to go first, since it would otherwise lie over the revive button pressed
    // below.
    offersOfKind(hud, HudLayer::kVideoOfferKind)[0]->qixiao(nullptr);
    auto* failed = static_cast<GameFailedLayer*>(hud->getChildByTag(HudLayer::kFailedDialogTag));
    tick(10);
    tap(561.5f, 226.5f);
    EXPECT_EQ(state->m_nFuhuoNum, c.bagsAfter);
    EXPECT_EQ(state->getGemsValue(), c.gemsAfter);
    EXPECT_EQ(analytics.back(), std::string("Battle lost/") + c.analytics);
    if (c.revived) {
        EXPECT_EQ(stage->getm_nGameState(), kGameStateRunning);
        EXPECT_FLOAT_EQ(hero->getm_fHP(), hero->getm_fMaxHP());
        // A revive removes the dialog within the press. From here the pointer failed may dangle,
        // so just the other branch uses it.
        EXPECT_EQ(hud->getChildByTag(HudLayer::kFailedDialogTag), nullptr);
    } else {
        EXPECT_EQ(stage->getm_nGameState(), kGameStateFailed);
        EXPECT_FLOAT_EQ(hero->getm_fHP(), 0.0f);
        ASSERT_EQ(hud->getChildByTag(HudLayer::kFailedDialogTag), failed);
        // This offer is searched for under the dialog, not the HUD: the dialog stays open and
        // carries the offer itself.
        const auto offers = offersOfKind(failed, GameFailedLayer::kRevivalBagOfferKind);
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0]->getZOrder(), GameFailedLayer::kOfferDepth);
    }
}

// A bag goes first, even with 50 gems in hand. Without one, exactly 12 gems are enough and leave
// 0, while 11 are one short, so nothing is spent and the offer opens.
INSTANTIATE_TEST_SUITE_P(Cases, ReviveTest,
                         ::testing::Values(ReviveCase{"ABagBeforeGems", 1, 50, true, 0, 50, "Revival Bag"},
                                           ReviveCase{"ExactlyTwelveGems", 0, 12, true, 0, 0, "Revival Buy"},
                                           ReviveCase{"ElevenGemsOpenTheOffer", 0, 11, false, 0, 11, "Enter shop"}),
                         [](const ::testing::TestParamInfo<ReviveCase>& info) { return info.param.name; });

TEST_F(HudDisplayTest, ABagAddedWhileTheDefeatDialogShowsAppearsWithinAFrame) {
    state->m_nFuhuoNum = 0;
    state->setGemsValue(7);
    startRunning();
    stage->setm_nGameState(kGameStateFailed);
    GameFailedLayer* failed = GameFailedLayer::create();
    // The dialog is added directly, not through showGameFailedDialog(), so no video offer covers
    // the revive button.
    hud->addChild(failed, HudLayer::kDialogDepth, HudLayer::kFailedDialogTag);
    tick(1);
    EXPECT_EQ(frameOf(failed->getRevivePicture()), "shibaijs_zi.png");
    // The label serves two amounts: with no bag it shows the gems, 7 here, and with bags in stock
    // it shows their number.
    EXPECT_EQ(failed->getCountLabel()->getString(), "7");
    state->m_nFuhuoNum = 2;
    tick(1);
    EXPECT_EQ(frameOf(failed->getRevivePicture()), "zi_fuhuo.png");
    EXPECT_EQ(failed->getCountLabel()->getString(), "2");
    // The press follows what is now shown: one of the two bags is used and the 7 gems stay.
    tap(561.5f, 226.5f);
    EXPECT_EQ(state->m_nFuhuoNum, 1);
    EXPECT_EQ(state->getGemsValue(), 7);
}

TEST_F(HudDisplayTest, DefeatRetryBackAndShopRoute) {
    struct Case {
        engine::Vec2 at;
        int sceneId;
        const char* analytics;
    };
    const Case cases[] = {{{233, 136}, 5, "Battle lost/Try again"}, {{572, 137}, 2, "Battle lost/Back"}};
    for (const Case& c : cases) {
        // A fresh battle for either case, since the press ends the battle it is made in. The
        // release at the end of the loop makes room for the next build.
        startRunning();
        stage->setm_nGameState(kGameStateFailed);
        hud->addChild(GameFailedLayer::create(), HudLayer::kDialogDepth, HudLayer::kFailedDialogTag);
        tick(10);
        // Set to a value neither button leads to, so the id read after the press must have been
        // written by it.
        state->m_nSceneId = 6;
        tap(c.at.x, c.at.y);
        EXPECT_EQ(state->m_nSceneId, c.sceneId) << c.analytics;
        EXPECT_EQ(analytics.back(), c.analytics);
        EXPECT_EQ(hud->getChildByTag(HudLayer::kFailedDialogTag), nullptr);
        engine::safeRelease(stage);
    }
}

TEST_F(HudDisplayTest, TheDefeatShopOpensOnTheHud) {
    startRunning();
    stage->setm_nGameState(kGameStateFailed);
    hud->addChild(GameFailedLayer::create(), HudLayer::kDialogDepth, HudLayer::kFailedDialogTag);
    tick(10);
    tap(403, 136.5f);
    EXPECT_EQ(shopParent, hud);
    // The shop goes onto the HUD at a depth that the defeat dialog supplies, and the dialog
    // remains open beneath its own press.
    EXPECT_EQ(shopDepth, GameFailedLayer::kShopDepth);
    EXPECT_EQ(analytics.back(), "Battle lost/Enter shop");
    EXPECT_NE(hud->getChildByTag(HudLayer::kFailedDialogTag), nullptr);
}

// ---- skill buttons --------------------------------------------------------------------------------

TEST_F(HudDisplayTest, OnTheFirstLevelASkillPressDoesNothingNotEvenTheCoolDown) {
    // Level index 0 is the first level of the chapter. The button is present and ready there, so
    // the check is about the press being ignored and not about a missing button.
    select(0, 2, 0);
    startRunning();
    tick(2);
    SkillButton* bomb = skillButton(kSkillButtonBomb);
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->isReady());
    const int stock = state->m_nBombNum;
    tap(756, 189);
    // The button must still be ready after the press: a cool-down started for nothing would be
    // visible to the player.
    EXPECT_TRUE(bomb->isReady());
    EXPECT_FALSE(bomb->getCoolDownTimer()->isVisible());
    EXPECT_EQ(state->m_nBombNum, stock);
    EXPECT_EQ(state->m_nSkillButtonUseCount, 0);
}

// Follows one button through its three sources in order: the level's free use, the stock, then the
// offer. With one bomb in stock it takes three accepted presses to see them.
TEST_F(HudDisplayTest, OnASecondLevelTheFirstUseIsFreeThenStockThenTheOffer) {
    SkillButton* bomb = bombButtonOnASecondLevel(1);
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->isReady());

    tap(756, 189);  // free
    EXPECT_EQ(state->m_nSkillButtonUseCount, 1);
    // The free use is counted but leaves the stock at 1.
    EXPECT_EQ(state->m_nBombNum, 1);
    EXPECT_FALSE(bomb->isReady());
    EXPECT_TRUE(bomb->getCoolDownTimer()->isVisible());
    EXPECT_TRUE(stage->isBombSequenceActive());  // the bomb goes off
    tick(60);
    tap(756, 189);  // inside the cool-down: ignored
    EXPECT_EQ(state->m_nBombNum, 1);
    // 60 + 62 = 122 frames since the first press, two more than the 120 of the 2 s cool-down.
    tick(62);
    ASSERT_TRUE(bomb->isReady());

    tap(756, 189);  // stock
    EXPECT_EQ(state->m_nBombNum, 0);
    // The use of a stocked bomb must already be in the save when the press returns, or a restart
    // could bring the bomb back.
    EXPECT_TRUE(saveMatchesState());
    tick(122);
    ASSERT_TRUE(bomb->isReady());

    tap(756, 189);  // empty: the offer, the button stays ready
    EXPECT_TRUE(bomb->isReady());
    // The skill offers hang on the stage, not on the HUD, and opening one pauses the whole
    // Director.
    const auto offers = offersOfKind(stage, SkillButton::kBombOfferKind);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getZOrder(), StageScene::kSkillOfferDepth);
    EXPECT_FLOAT_EQ(offers[0]->getPositionY(), 50.0f);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(state->m_nBombNum, 0);
}

// The cool-down is 2 s: a press late in it is ignored (no stock spent, the wait not restarted), and
// the button takes the next press just after it.
TEST_F(HudDisplayTest, APressLateInTheTwoSecondCoolDownIsIgnored) {
    SkillButton* bomb = bombButtonOnASecondLevel(3);
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->isReady());
    tap(756, 189);  // the level's free use starts the cool-down
    ASSERT_EQ(state->m_nSkillButtonUseCount, 1);
    ASSERT_EQ(state->m_nBombNum, 3);
    tick(118);  // 1.97 s
    EXPECT_FALSE(bomb->isReady());
    tap(756, 189);
    EXPECT_EQ(state->m_nBombNum, 3);
    // 118 + 4 = 122 frames. Had the late press restarted the wait, the button would need 120
    // frames from that press and could not be ready here.
    tick(4);  // 2.03 s after the first press
    EXPECT_TRUE(bomb->isReady());
    tap(756, 189);
    EXPECT_EQ(state->m_nBombNum, 2);
    EXPECT_FALSE(bomb->isReady());
}

// Level index 3 gives no free freeze: with an empty stock the first press leads straight to the
// offer. After the stock is filled, the same press spends one, from 2 to 1.
TEST_F(HudDisplayTest, TheFreezeButtonSpendsFreezesAndOffersKindNine) {
    select(0, 1, 3);
    state->m_nFrozenNum = 0;
    startRunning();
    tick(2);
    tap(756, 264);
    EXPECT_EQ(offersOfKind(stage, SkillButton::kFreezeOfferKind).size(), 1u);
    // The offer has paused the Director, so it is resumed before the offer is cancelled and the
    // button pressed again.
    engine::Director::getInstance()->resume();
    all<towcoms>(stage)[0]->qixiao(nullptr);
    state->m_nFrozenNum = 2;
    tap(756, 264);
    EXPECT_EQ(state->m_nFrozenNum, 1);
    // The list is kept in a variable so that both iterators belong to one container. It is
    // searched as a whole, because the freeze sound need not be the last one played.
    const std::vector<std::string> played = engine::AudioEngine::getInstance()->playedEffectPaths();
    EXPECT_NE(std::find(played.begin(), played.end(), "raw/ice.mp3"), played.end());  // the freeze
}

// Calls the stage directly and so skips the button, which shows that the refusal lies in
// addBoomAndBing() itself.
TEST_F(HudDisplayTest, TheSkillOfferIsRefusedInTheTutorialStates) {
    startRunning();
    for (int gameState = kGameStateTeaching; gameState <= kGameStateTeachingBombKill; ++gameState) {
        stage->setm_nGameState(gameState);
        stage->addBoomAndBing(SkillButton::kBombOfferKind);
        EXPECT_FALSE(engine::Director::getInstance()->isPaused()) << gameState;
    }
    EXPECT_TRUE(all<towcoms>(stage).empty());
}

// ---- the offer dialog's cancel and the enemy stop -------------------------------------------------

TEST_F(HudDisplayTest, AnOfferLogsItsKindAndItsCancelClosesItAndResumesTheDirector) {
    startRunning();
    stage->setm_nGameState(kGameStateRunning);
    stage->addBoomAndBing(SkillButton::kBombOfferKind);
    EXPECT_TRUE(logContains("vexmoth: tagindex 8"));
    ASSERT_TRUE(engine::Director::getInstance()->isPaused());
    // Set by hand so that the cancel has something to clear. A flag left set would let a cancelled
    // offer count as a granted purchase.
    state->m_bPurchaseGranted = true;
    all<towcoms>(stage).at(0)->qixiao(nullptr);
    EXPECT_TRUE(logContains("vexmoth: qixiao"));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(state->m_bPurchaseGranted);
    EXPECT_TRUE(all<towcoms>(stage).empty());
    // The last log line is looked for after one more frame, when the cancelled offer has been
    // dealt with.
    tick(1);
    EXPECT_TRUE(logContains("xxxx - towcoms"));
}

// The enemy stop lives in the shared state and so outlasts the stage that set it. The test leaves
// a battle with the stop on and expects the next build to clear it, along with the notice.
TEST_F(HudDisplayTest, AStopLeftByTheLastBattleIsClearedByTheNextHud) {
    startRunning();
    tap(711, 450);  // shop: enemies stopped until a touch reaches the HUD
    ASSERT_TRUE(state->getStopSp01Move());
    tap(771, 447);  // pause takes the touch first
    tap(213, 211);  // quit
    tick(10);
    GeneralDialog* confirm = all<GeneralDialog>(hud).at(0);
    const engine::Vec2 yes = worldOf(confirm->getLeftButton());
    tap(yes.x, yes.y);
    // Leaving the battle does not clear the flag itself. This assertion makes sure that the later
    // false comes from the new HUD.
    ASSERT_TRUE(state->getStopSp01Move());
    engine::safeRelease(stage);
    startRunning();
    EXPECT_FALSE(state->getStopSp01Move());
    EXPECT_FALSE(hud->getTouchScreenToContinue()->isVisible());
}

// ---- ammunition -----------------------------------------------------------------------------------

class AmmoTest : public HudDisplayTest {
protected:
    // Gun 4 (a pistol of the second level, 2 coins a bullet) in slot 0, its magazine set as given.
    void startWith(int coins, float left, float capacity = 30.0f, float loadSpeed = 0.5f) {
        state->m_mEquipGuns[0] = 4;
        state->m_nCurGunType = 4;
        state->m_nCurGunSlot = 0;
        // The slot attributes are worked out again after the change of gun; they would otherwise
        // still describe the previous one.
        state->paddingGunAttribute();
        state->setCoinsValue(coins);
        startRunning();
        // Fixes the price the coin sums below rest on. A fatal assertion in a helper ends just the
        // helper, so the calling test would still go on.
        ASSERT_FLOAT_EQ(state->getValueOfGunAttribute(4, 11, 2), 2.0f);
        // Written after the battle is built, so these values replace those of the real gun and
        // hold for the test.
        GunSlotAttributes& a = slot0();
        a[GunSlotAttributes::kCapacity] = capacity;
        a[GunSlotAttributes::kBulletsLeft] = left;
        a[GunSlotAttributes::kLoadSpeed] = loadSpeed;
        // The values went straight into the attributes, so the HUD has to be told to redraw the
        // gauge and the labels.
        hud->updateAllShow();
    }
    // Returns a reference, so writes through it reach the live slot. The methods below and the
    // tests depend on that.
    GunSlotAttributes& slot0() { return state->getGunSlotAttributes(0); }
    float left() { return slot0()[GunSlotAttributes::kBulletsLeft]; }
    // Takes the first number label found under the hero, and an empty string when there is none,
    // so a missing prompt fails the comparison.
    std::string coinLossShown() const {
        for (UILoadingi* l : all<UILoadingi>(hero)) return l->getString();
        return {};
    }
    void pressAmmo() { tap(622, 44.5f); }
};

// Coins before, bullets expected, coins after, and the amount the prompt over the hero shows. At 2
// coins a bullet the prompt equals coins less coinsAfter.
struct BuyCase {
    const char* name;
    int coins;
    float bought;
    int coinsAfter;
    const char* prompt;
};
class AmmoBuyTest : public AmmoTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(AmmoBuyTest, BuysWhatTheCoinsPayForAndReloadsByLoadSpeed) {
    const BuyCase& c = GetParam();
    startWith(c.coins, 0.0f);
    EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), "n_zidanj000.png");
    pressAmmo();
    EXPECT_EQ(state->getCoinsValue(), c.coinsAfter);
    EXPECT_EQ(coinLossShown(), c.prompt);
    EXPECT_NE(hero->getChildByTag(103), nullptr);  // the coin-loss prompt
    // The magazine was empty, so the target equals the bullets bought. The bullets are paid for at
    // once but arrive frame by frame.
    EXPECT_FLOAT_EQ(slot0()[GunSlotAttributes::kReloadTarget], c.bought);
    EXPECT_EQ(hud->getReloadFlag(0), 1);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths().back(), "raw/reload.mp3");
    // loadSpeed 0.5 a frame at 60 frames a second: 30 bullets a second.
    tick(30);
    // 30 frames at 0.5 make 15 bullets, less than either case buys, so both reloads are still
    // under way.
    EXPECT_NEAR(left(), std::min(c.bought, 15.0f), 1e-3f);
    // Frames needed to reach the target: 30 / 0.5 = 60 and 22.5 / 0.5 = 45. The small amount taken
    // off keeps a float rounding error from pushing ceil up by one frame.
    const int frames = static_cast<int>(std::ceil(c.bought / 0.5f - 1e-4f));
    tick(frames - 30);
    EXPECT_NEAR(left(), c.bought, 1e-3f);
    EXPECT_EQ(hud->getReloadFlag(0), 1);  // ends in the frame after it reached the target
    tick(1);
    EXPECT_EQ(hud->getReloadFlag(0), 0);
    // The label drops the fraction, so 22.5 bullets read as 22.
    EXPECT_EQ(hud->getm_pNBCurBulletResidue()->getString(), std::to_string(static_cast<int>(c.bought)));
}

// A full magazine costs 30 x 2 = 60 and leaves 40 of 100 coins. With 45 coins the purchase is
// partial: 45 / 2 = 22.5 bullets, and no coin is left.
INSTANTIATE_TEST_SUITE_P(Cases, AmmoBuyTest,
                         ::testing::Values(BuyCase{"AFullMagazine", 100, 30.0f, 40, "60"},
                                           BuyCase{"WhatFortyFiveCoinsPay", 45, 22.5f, 0, "45"}),
                         [](const ::testing::TestParamInfo<BuyCase>& info) { return info.param.name; });

// One coin is below the price of a single bullet, so nothing is bought and the offer opens. The
// stage remembers that, and a later press in the same battle has no effect.
TEST_F(AmmoTest, OneCoinOpensTheCoinOfferOncePerBattle) {
    startWith(1, 0.0f);
    pressAmmo();
    auto offers = offersOfKind(hud, HudLayer::kAmmoOfferKind);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getZOrder(), HudLayer::kOfferDepth);
    EXPECT_TRUE(state->getStopSp01Move());
    EXPECT_TRUE(stage->getm_bHasTellPlayerBulletMoneyNotEnoughGoToStore());
    EXPECT_EQ(state->getCoinsValue(), 1);
    offers[0]->qixiao(nullptr);  // the offer closes
    EXPECT_TRUE(offersOfKind(hud, HudLayer::kAmmoOfferKind).empty());
    pressAmmo();
    EXPECT_TRUE(offersOfKind(hud, HudLayer::kAmmoOfferKind).empty());
    EXPECT_EQ(hud->getReloadFlag(0), 0);
}

// Six reasons to refuse, one per case: two tutorial lessons, a full magazine, a running reload,
// and the two special slots 4 and 5. With 100 coins at hand, a lack of money cannot be the cause.
TEST_F(AmmoTest, ThePurchaseIsRefusedWhereItMustBe) {
    struct Case {
        const char* name;
        int gameState;
        float left;
        bool reloading;
        int slot;
    };
    const Case cases[] = {{"MoveLesson", kGameStateTeachingMove, 0.0f, false, 0},
                          {"KillLesson", kGameStateTeachingKillASp01, 0.0f, false, 0},
                          {"Full", kGameStateRunning, 30.0f, false, 0},
                          {"Reloading", kGameStateRunning, 0.0f, true, 0},
                          {"Gatling", kGameStateRunning, 0.0f, false, 4},
                          {"Rocket", kGameStateRunning, 0.0f, false, 5}};
    for (const Case& c : cases) {
        startWith(100, c.left);
        stage->setm_nGameState(c.gameState);
        if (c.reloading) hud->setReloadFlag(0, 1);
        stage->getm_pWeaponManager()->setm_nCurGun(c.slot);
        // The special slot is emptied as well, so the refusal cannot come from a full magazine.
        if (c.slot >= 4) state->getGunSlotAttributes(c.slot)[GunSlotAttributes::kBulletsLeft] = 0.0f;
        // The handler is called directly, so its own checks are tested and not the button's
        // handling of touches.
        hud->onAndBulletBtnPressed(nullptr);
        EXPECT_EQ(state->getCoinsValue(), 100) << c.name;
        EXPECT_TRUE(all<towcoms>(hud).empty()) << c.name;
        engine::safeRelease(stage);
    }
}

// The gauge has steps 0 to 14, chosen by the share of bullets left: 15 of 30 gives step 7. More
// than full stays at 14. A negative count, a capacity of 0 and a NaN all have to end at step 0, as
// the step becomes part of a picture name.
TEST_F(AmmoTest, TheGaugeStepsAndStaysInRangeForEveryMagazine) {
    struct Case {
        float left, capacity;
        const char* frame;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{0.0f, 30.0f, "n_zidanj000.png"}, {30.0f, 30.0f, "n_zidanj014.png"},
                          {15.0f, 30.0f, "n_zidanj007.png"}, {45.0f, 30.0f, "n_zidanj014.png"},
                          {5.0f, 0.0f, "n_zidanj000.png"},   {0.0f, 0.0f, "n_zidanj000.png"},
                          {nan, 30.0f, "n_zidanj000.png"},   {-3.0f, 30.0f, "n_zidanj000.png"}};
    startWith(100, 0.0f);
    for (const Case& c : cases) {
        slot0()[GunSlotAttributes::kBulletsLeft] = c.left;
        slot0()[GunSlotAttributes::kCapacity] = c.capacity;
        hud->updateCurAndBulletSpriteShow();
        EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), c.frame) << c.left << "/" << c.capacity;
    }
    // A gauge picture of no height.
    hud->setm_fAndBulletProgressSpriteHeight(0.0f);
    slot0()[GunSlotAttributes::kBulletsLeft] = 30.0f;
    slot0()[GunSlotAttributes::kCapacity] = 30.0f;
    hud->updateCurAndBulletSpriteShow();
    // A full magazine still shows the empty step when the stored height is 0, so that height takes
    // part in the choice of picture.
    EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), "n_zidanj000.png");
}

// ---- gun slots ------------------------------------------------------------------------------------

TEST_F(HudDisplayTest, TheDefaultSlotFindsTheCurrentGunElseKeepsTheSlotElseTheFirstWithAGun) {
    // The search runs in three stages. In CurrentSlotKept gun 11 is in no slot, so slot 1 is kept
    // and its gun 9 becomes the current one. In FirstWithAGun slot 3 is empty too, and the lowest
    // filled slot, 2, wins. The search reaches slots 4 and 5, and gives -1 when those are empty as
    // well.
    build();
    struct Case {
        const char* name;
        std::map<int, int> slots;
        int curGun, curSlot;
        int answer, gunAfter;
    };
    const Case cases[] = {
        {"CurrentGunFound", {{0, 3}, {1, 7}, {2, 22}, {3, 22}, {4, 16}, {5, 17}}, 7, 0, 1, 7},
        {"CurrentSlotKept", {{0, 3}, {1, 9}, {2, 22}, {3, 22}, {4, 16}, {5, 17}}, 11, 1, 1, 9},
        {"FirstWithAGun", {{0, 22}, {1, 22}, {2, 5}, {3, 22}, {4, 16}, {5, 17}}, 11, 3, 2, 5},
        {"SlotFourWhenTheLoadoutIsEmpty", {{0, 22}, {1, 22}, {2, 22}, {3, 22}, {4, 16}, {5, 17}}, 11, 0, 4, 16},
        {"NoGunAtAll", {{0, 22}, {1, 22}, {2, 22}, {3, 22}, {4, 22}, {5, 22}}, 11, 0, -1, 11},
    };
    for (const Case& c : cases) {
        state->m_nCurGunType = c.curGun;
        state->m_nCurGunSlot = c.curSlot;
        EXPECT_EQ(HudLayer::getDefaultGunID(c.slots), c.answer) << c.name;
        EXPECT_EQ(state->m_nCurGunType, c.gunAfter) << c.name;
        // Without an answer the current slot is not checked; the gun type is, and must still be
        // 11.
        if (c.answer >= 0) {
            EXPECT_EQ(state->m_nCurGunSlot, c.answer) << c.name;
        }
    }
    // No slot: nothing changes and the gauge shows empty.
    hud->changeGun(-1);
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 0);
}

// A loadout with no gun in any slot: the build's change of gun finds none, and the gauge shows an
// empty magazine rather than the full one it was made with.
TEST_F(HudDisplayTest, WithNoGunInAnySlotTheGaugeShowsEmpty) {
    // The loop takes the slots by reference, so each one really becomes 22, the value for no gun.
    for (auto& slot : state->m_mEquipGuns) slot.second = 22;
    startRunning();
    tick(1);
    EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), "n_zidanj000.png");
    hud->changeGun(-1);
    EXPECT_EQ(frameOf(hud->getm_pAndBulletProgressSprite()), "n_zidanj000.png");
    // One more frame must run without a gun after the change was refused.
    tick(1);
}

TEST_F(HudDisplayTest, ASlotPressTakesItsGunAndAnEmptySlotChangesNothing) {
    startRunning();
    tap(370, 40);  // slot 1: gun 1
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 1);
    EXPECT_EQ(state->m_nCurGunSlot, 1);
    EXPECT_EQ(state->m_nCurGunType, 1);
    tick(7);
    EXPECT_EQ(hud->getSelectionFrame()->getPosition(), (engine::Vec2{370.0f, 40.0f}));
    // Pressing an empty slot must leave weapon, stored slot and selection frame alone, so the
    // frame is checked again after the time a move would take.
    tap(440, 40);  // slot 2: empty
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 1);
    EXPECT_EQ(state->m_nCurGunSlot, 1);
    tick(7);
    EXPECT_EQ(hud->getSelectionFrame()->getPosition(), (engine::Vec2{370.0f, 40.0f}));
}

// Replays the state a gun purchase leaves behind: the prompt on top, the battle paused, and the
// HUD told to put gun 9 into the next slot pressed. That one press must fill the slot, remove the
// prompt, resume the battle, save and select the gun.
TEST_F(HudDisplayTest, ABoughtGunGoesIntoTheFirstSlotPressedAndTheGameSaves) {
    startRunning();
    // The prompt takes the touches and hands them to the four gun buttons.
    auto* prompt = BuyGunGiftReplaceGun::create(1800);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getShopIndex(), 1800);
    for (auto* button : {hud->getm_pFirstGun(), hud->getm_pSecondGun(), hud->getm_pThirdGun(), hud->getm_pFourGun()}) {
        EXPECT_TRUE(prompt->hasDelegate(button));
    }
    hud->addChild(prompt, 3000);
    // The shared state keeps a pointer to the prompt, which must be null again once the prompt has
    // gone.
    state->setm_pBuyGunGiftReplaceGun(prompt);
    Tools::pauseAllChildren(hud->getParent());
    hud->setm_eWillReplaceGunType(9);
    hud->setm_bNextPressGunIsReplace(true);
    const int slotBefore = state->m_nCurGunSlot;
    const int gunBefore = state->m_nCurGunType;
    // The prompt covers the HUD, so the press reaches the slot button through the prompt's
    // delegates.
    tap(440, 40);  // the empty slot 2
    EXPECT_EQ(state->m_mEquipGuns[2], 9);
    EXPECT_EQ(frameOf(hud->getm_pThirdGun()->getFace()), "jiqiangx3.png");
    EXPECT_FALSE(hud->getm_bNextPressGunIsReplace());
    EXPECT_EQ(state->getm_pBuyGunGiftReplaceGun(), nullptr);
    EXPECT_TRUE(all<BuyGunGiftReplaceGun>(hud).empty());
    EXPECT_FALSE(stage->isPaused());
    // Saved with the new gun in place, before the press made it the current one.
    const int slotAfter = state->m_nCurGunSlot;
    const int gunAfter = state->m_nCurGunType;
    // The save was written before slot and gun type changed. The two old values are put back for
    // the comparison and the new ones restored after it.
    state->m_nCurGunSlot = slotBefore;
    state->m_nCurGunType = gunBefore;
    EXPECT_TRUE(saveMatchesState());
    state->m_nCurGunSlot = slotAfter;
    state->m_nCurGunType = gunAfter;
    EXPECT_EQ(gunAfter, 9);
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 2);
    // The next press only selects.
    tap(300, 40);
    // The replace flag was used up by the first press, so slot 0 keeps its gun 0 and simply
    // becomes the current slot.
    EXPECT_EQ(state->m_mEquipGuns[0], 0);
    EXPECT_EQ(stage->getm_pWeaponManager()->getm_nCurGun(), 0);
}

}  // namespace
