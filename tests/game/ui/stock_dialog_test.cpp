// The stock dialogs: the two buttons of every form, the offer page in between, the buy-gun prices
// and spotlight, and the won-battle grading, reward and unlock line.
#include <filesystem>

#include "state/GameRecord.h"
#include "battle/HelpShieldLayer.h"
#include "ui/GeneralDialog.h"
#include "ui/UILoadingi.h"
#include "UiFixture.h"
#include "engine/system/AudioEngine.h"

namespace uitest {
namespace {

class StockDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_state = UISetLayerb::shared();
        GameRecord::initDate();
        // The offer page: held open until the test closes it.
        ScreenSeams::setOfferPageOpener([this](GeneralDialog* owner) { m_offerOwners.push_back(owner); });
    }

    GeneralDialog* open() {
        GeneralDialog* d = GeneralDialog::create();
        EXPECT_NE(d, nullptr);
        m_base->addChild(d, 1000);
        return d;
    }
    GeneralDialog* win(int hits) {
        GeneralDialog* d = open();
        d->initGameWinDialog(m_recorder, ENGINE_MENU_SELECTOR(Recorder::first),
                             ENGINE_MENU_SELECTOR(Recorder::second), hits);
        return d;
    }
    void press(SpriteButton* b) {
        ASSERT_NE(b, nullptr);
        const engine::Vec2 at =
            b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
        tap(at.x, at.y);
    }

    static int clicks() {
        int n = 0;
        for (const auto& p : engine::AudioEngine::getInstance()->playedEffectPaths())
            n += p == "raw/anjian.mp3";
        return n;
    }

    UISetLayerb* m_state = nullptr;
    std::vector<GeneralDialog*> m_offerOwners;
};

using Init = void (*)(GeneralDialog*, Recorder*);
struct FormCase {
    const char* name;
    Init init;
    const char* picture;
};

const FormCase kForms[] = {
    {"noGun",
     [](GeneralDialog* d, Recorder* r) {
         d->initCannotGamingWithoutGunDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                             ENGINE_MENU_SELECTOR(Recorder::second), 0);
     },
     "zi_tishi.png"},
    {"quit",
     [](GeneralDialog* d, Recorder* r) {
         d->initCannotGamingWithoutGunDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                             ENGINE_MENU_SELECTOR(Recorder::second), 1);
     },
     "tishi_tuichu.png"},
    {"gatling",
     [](GeneralDialog* d, Recorder* r) {
         d->initBuyJiaTeLinDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                  ENGINE_MENU_SELECTOR(Recorder::second));
     },
     "zi_jiatltishi.png"},
    {"hero",
     [](GeneralDialog* d, Recorder* r) {
         d->initUnClockPlayerDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                    ENGINE_MENU_SELECTOR(Recorder::second));
     },
     "wenzi_jsyx.png"},
    {"buyGun",
     [](GeneralDialog* d, Recorder* r) {
         d->initWhetherBuyGunDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                    ENGINE_MENU_SELECTOR(Recorder::second), 30, 4500);
     },
     "zi_gm.png"},
    {"gunLocked",
     [](GeneralDialog* d, Recorder* r) {
         d->initGunHasNotUnClock(r, ENGINE_MENU_SELECTOR(Recorder::first),
                                 ENGINE_MENU_SELECTOR(Recorder::second), 1, 3, 5);
     },
     "zi_moshi.png"},
    {"won",
     [](GeneralDialog* d, Recorder* r) {
         d->initGameWinDialog(r, ENGINE_MENU_SELECTOR(Recorder::first),
                              ENGINE_MENU_SELECTOR(Recorder::second), 4);
     },
     "zi_zdsl.png"},
};

class StockFormTest : public StockDialogTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(StockFormTest, LeftCallsAtOnceRightOnlyAfterTheOfferPageCloses) {
    GeneralDialog* d = open();
    GetParam().init(d, m_recorder);
    EXPECT_NE(testsupport::findByFrame(d, GetParam().picture), nullptr);
    EXPECT_EQ(d->delegateCount(), 2u);
    tick(20);  // past the pop-in
    EXPECT_FLOAT_EQ(d->getScale(), 1.0f);

    press(d->getLeftButton());
    EXPECT_EQ(m_recorder->events, std::vector<std::string>{"first"});
    EXPECT_EQ(m_recorder->lastSender, d);
    EXPECT_EQ(clicks(), 1);

    press(d->getRightButton());
    ASSERT_EQ(m_offerOwners.size(), 1u);
    EXPECT_EQ(m_offerOwners[0], d);
    EXPECT_EQ(m_recorder->count("second"), 0);
    EXPECT_EQ(clicks(), 1) << "opening the offer page makes no sound";
    m_offerOwners[0]->onNextLive();
    EXPECT_EQ(m_recorder->count("second"), 1);
    EXPECT_EQ(m_recorder->lastSender, d);
    EXPECT_EQ(clicks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Forms, StockFormTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockDialogTest, WithoutItsSheetsEveryFormIsBuiltLoggedAndInert) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    for (const FormCase& form : kForms) {
        GeneralDialog* d = open();
        form.init(d, m_recorder);
        tick(20);
        ASSERT_NE(d->getLeftButton(), nullptr) << form.name;
        EXPECT_FALSE(d->getLeftButton()->hasFace()) << form.name;
        EXPECT_FALSE(d->getRightButton()->hasFace()) << form.name;
        tap(266, 158);
        tap(533, 158);
        tap(233, 136);
        tap(572, 137);
        EXPECT_TRUE(m_recorder->events.empty()) << form.name;
        EXPECT_TRUE(m_offerOwners.empty()) << form.name;
        d->removeFromParent();
        tick();
    }
    EXPECT_TRUE(logContains("no frame kuang_goumai.png"));
    EXPECT_TRUE(logContains("no frame an_jiesuan.png"));
}

TEST_F(StockDialogTest, BackdropDimsTheWholeScreen) {
    GeneralDialog* d = open();
    auto* backdrop = dynamic_cast<engine::LayerColor*>(testsupport::findByClass(d, "LayerColor"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getZOrder(), -100);
    EXPECT_EQ(backdrop->getOpacity(), 150);
    EXPECT_EQ(backdrop->getBoundingBox().origin, engine::Vec2(-800, -480));
}

TEST_F(StockDialogTest, BuyGunShowsBothPricesAtOnce) {
    GeneralDialog* d = open();
    kForms[4].init(d, m_recorder);
    EXPECT_EQ(d->getGemCounter()->getString(), "30");
    EXPECT_EQ(d->getCoinCounter()->getString(), "4500");
    EXPECT_EQ(d->getCoinCounter()->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(d->getChildByTag(102), nullptr) << "a new game has the store tutorial done";
}

TEST_F(StockDialogTest, BuyGunOpensTheSpotlightWhileTheStoreTutorialIsUndone) {
    m_state->m_bStoreTeachingDone = false;
    m_state->m_vTeachingComplete.clear();
    GeneralDialog* d = open();
    kForms[4].init(d, m_recorder);
    auto* shield = dynamic_cast<HelpShieldLayer*>(d->getChildByTag(102));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getZOrder(), 2147483647);
    EXPECT_EQ(shield->highlightedCount(), 1u);
    EXPECT_TRUE(shield->isHighlighted(d->getLeftButton()));
    const engine::Node* hint = testsupport::findByFrame(shield, "jx_dianji.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), engine::Vec2(135.5f, 188));
    tick(20);  // the dialog's pop-in
    // Only the left button is reached: the right one and the empty screen are held.
    press(d->getRightButton());
    tap(20.0f, 20.0f);
    EXPECT_EQ(m_recorder->count("second"), 0);
    EXPECT_EQ(m_recorder->count("first"), 0);
    press(d->getLeftButton());
    EXPECT_EQ(m_recorder->count("first"), 1);
}

TEST_F(StockDialogTest, GunLockedShowsWhereTheGunUnlocks) {
    GeneralDialog* d = open();
    kForms[5].init(d, m_recorder);
    EXPECT_NE(testsupport::findByFrame(d, "zi_kunnan.png"), nullptr);
    EXPECT_NE(testsupport::findByText(d, "3:5"), nullptr);
}

struct RewardCase {
    int hits;
    const char* grade;
    int coins;
    int gems;
    bool gradeS;
};

class WinRewardTest : public StockDialogTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(WinRewardTest, PaysTheGradeOfTheHits) {
    const RewardCase& c = GetParam();
    GameTask::shared();
    DailyTaskSlot& slot = m_state->m_aTasks[0];
    slot = DailyTaskSlot{6, DailyTaskSlot::kStateRunning, 0, 5, 100, 1};  // "S grades" task
    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();
    GeneralDialog* d = win(c.hits);
    EXPECT_EQ(m_state->getCoinsValue(), coins + c.coins);
    EXPECT_EQ(m_state->getGemsValue(), gems + c.gems);
    EXPECT_EQ(slot.m_nProgress, c.gradeS ? 1 : 0);
    engine::Node* grade = testsupport::findByFrame(d, c.grade);
    ASSERT_NE(grade, nullptr);
    EXPECT_FLOAT_EQ(grade->getScale(), 7.0f);
    // Both count from 0; the coin count always takes 2 s.
    EXPECT_EQ(d->getCoinCounter()->getString(), "0");
    EXPECT_EQ(d->getCoinCounter()->getValue(), c.coins);
    tick(60);
    EXPECT_EQ(d->getCoinCounter()->getShownValue(), c.coins / 2);
    tick(60);
    EXPECT_EQ(d->getCoinCounter()->getString(), std::to_string(c.coins));
    EXPECT_EQ(d->getGemCounter()->getString(), std::to_string(c.gems));
    EXPECT_FLOAT_EQ(grade->getScale(), 1.0f);
    EXPECT_TRUE(logContains("GeneralDialog::initGameWinDialog-start"));
    EXPECT_TRUE(logContains("GeneralDialog::initGameWinDialog-end"));
}

INSTANTIATE_TEST_SUITE_P(Hits, WinRewardTest,
                         ::testing::Values(RewardCase{0, "pingjia_S.png", 500, 5, true},
                                           RewardCase{1, "pingjia_S.png", 500, 5, true},
                                           RewardCase{2, "pingjia_A.png", 400, 4, false},
                                           RewardCase{5, "pingjia_B.png", 300, 2, false},
                                           RewardCase{7, "pingjia_C.png", 200, 1, false},
                                           RewardCase{9, "pingjia_D.png", 200, 0, false},
                                           RewardCase{10, "pingjia_E.png", 100, 0, false},
                                           RewardCase{250, "pingjia_E.png", 100, 0, false}),
                         [](const auto& info) { return "hits" + std::to_string(info.param.hits); });

TEST_F(StockDialogTest, TheFirstWinOfAnUnlockingLevelShowsTheGunAndTheSecondDoesNot) {
    m_state->m_nCurDifficult = 0;
    m_state->m_nCurBigLevel = 0;
    m_state->m_nCurLittleLevel = 4;  // unlocks gun 2, the first shotgun
    ASSERT_FALSE(m_state->isGunHasUnClock(2));
    const int coins = m_state->getCoinsValue();
    const std::filesystem::path save = writablePath("emberfold_db");
    std::filesystem::remove(save);
    GeneralDialog* first = win(1);
    EXPECT_TRUE(std::filesystem::exists(save)) << "the win is saved at once";
    EXPECT_TRUE(m_state->isGunHasUnClock(2));
    EXPECT_TRUE(m_state->isLittleLevelHasGiveJiangli(0, 0, 4));
    engine::Node* name = testsupport::findByFrame(first, "zi_sandan01.png");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getPosition(), engine::Vec2(296, 183.5f));
    EXPECT_EQ(name->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_NE(testsupport::findByFrame(first, "zi_yjswq.png"), nullptr);
    EXPECT_EQ(testsupport::findByFrame(first, "icon_jinbi.png")->getPosition(), engine::Vec2(327, 274));
    EXPECT_EQ(first->getCoinCounter()->getPosition(), engine::Vec2(355, 272));
    EXPECT_EQ(testsupport::findByFrame(first, "icon_zhuanshi.png")->getPosition(),
              engine::Vec2(326.5f, 228.5f));
    EXPECT_EQ(first->getGemCounter()->getPosition(), engine::Vec2(355, 229));
    first->removeFromParent();

    GeneralDialog* again = win(1);
    EXPECT_EQ(testsupport::findByFrame(again, "zi_sandan01.png"), nullptr);
    EXPECT_EQ(testsupport::findByFrame(again, "zi_yjswq.png"), nullptr);
    EXPECT_EQ(testsupport::findByFrame(again, "icon_jinbi.png")->getPosition(), engine::Vec2(327, 259));
    EXPECT_EQ(again->getCoinCounter()->getPosition(), engine::Vec2(355, 257));
    EXPECT_EQ(again->getGemCounter()->getPosition(), engine::Vec2(355, 204));
    EXPECT_EQ(m_state->getCoinsValue(), coins + 1000) << "every win pays";
}

TEST_F(StockDialogTest, GunNamePictures) {
    const std::pair<int, const char*> cases[] = {
        {0, "zi_sou01.png"}, {1, "zi_bu01.png"}, {6, "zi_sandan02.png"}, {11, "zi_juji03.png"},
        {13, "zi_bu04.png"}, {16, "zi_jtl.png"}, {17, "zi_hjt.png"},     {22, ""}};
    for (const auto& [gun, name] : cases) EXPECT_EQ(GeneralDialog::gunNameFrame(gun), name) << gun;
}

}  // namespace
}  // namespace uitest
