// The settings and daily-missions dialogs, pressed through the touch dispatcher.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MenuFixture.h"
#include "engine/data/UserDefault.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/Sprite.h"
#include "menus/UISetDialog.h"
#include "menus/UITaskLayer.h"
#include "state/RecordStore.h"
#include "ui/UILoadingi.h"

namespace {

class DialogsTest : public menutest::MenuWorldTest {
protected:
    // A plain screen with the dialog opened over it the way the menus open it.
    engine::Node* screen() {
        if (!m_screen) {
            engine::Scene* scene = engine::Scene::create();
            m_screen = engine::Layer::create();
            scene->addChild(m_screen);
            runScene(scene);
        }
        return m_screen;
    }
    template <class Dialog>
    Dialog* open(void (*opener)(engine::Node*, int)) {
        opener(screen(), 100);
        tick(20);  // the pop-in's 0.3 s
        auto* dialog = dynamic_cast<Dialog*>(m_screen->getChildren().empty() ? nullptr : m_screen->getChildren().back());
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->getZOrder(), 100);
        }
        return dialog;
    }
    static std::string frameOf(const SpriteButton* b) { return b && b->getFace() ? b->getFace()->getFrameName() : ""; }
    static std::vector<uint8_t> saveFile() {
        std::ifstream in(RecordStore::getFilename(RecordStore::kSaveBaseName), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    engine::Node* m_screen = nullptr;
};

TEST_F(DialogsTest, SettingsModeButtonFlipsTheModeAndItsFrame) {
    UISetDialog* d = open<UISetDialog>(&ScreenSeams::openSettingsDialog);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(logContains("no frame"));
    EXPECT_EQ(frameOf(d->getModeButton()), "an_zt_zdsd.png");
    EXPECT_FALSE(d->getEffectOffBadge()->isVisible());
    EXPECT_FALSE(d->getMusicOffBadge()->isVisible());
    press(d->getModeButton());
    EXPECT_EQ(m_state->m_nControlMode, 1);
    EXPECT_EQ(frameOf(d->getModeButton()), "an_zt_zdmz.png");
    press(d->getModeButton());
    EXPECT_EQ(m_state->m_nControlMode, 0);
    EXPECT_EQ(frameOf(d->getModeButton()), "an_zt_zdsd.png");
    // A mode the game never sets leaves the frame as it is.
    m_state->m_nControlMode = 5;
    d->updateView();
    EXPECT_EQ(frameOf(d->getModeButton()), "an_zt_zdsd.png");
}

TEST_F(DialogsTest, SettingsSoundSwitchesBadgesVolumeAndTheSilentClick) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    MusicHelper::shared()->playMusic("raw/menu.mp3", true);
    const std::vector<uint8_t> saveBefore = saveFile();
    UISetDialog* d = open<UISetDialog>(&ScreenSeams::openSettingsDialog);
    ASSERT_NE(d, nullptr);
    const int startedTracks = static_cast<int>(audio->playedMusic().size());

    press(d->getMusicButton());
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayMusic());
    EXPECT_TRUE(d->getMusicOffBadge()->isVisible());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->currentMusic(), "raw/menu.mp3") << "the track is kept";
    press(d->getMusicButton());
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayMusic());
    EXPECT_FALSE(d->getMusicOffBadge()->isVisible());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(static_cast<int>(audio->playedMusic().size()), startedTracks) << "no restart";

    const int clicksBefore = clicks();
    press(d->getEffectButton());  // the click comes before the switch
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_FALSE(MusicHelper::shared()->getm_bPlayEffect());
    EXPECT_TRUE(d->getEffectOffBadge()->isVisible());
    press(d->getModeButton());
    EXPECT_EQ(clicks(), clicksBefore + 1) << "effects off: the next click is silent";
    press(d->getEffectButton());
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayEffect());
    EXPECT_FALSE(d->getEffectOffBadge()->isVisible());

    // Nothing of it is saved.
    EXPECT_EQ(saveFile(), saveBefore);
    EXPECT_FALSE(std::filesystem::exists(writablePath("UserDefault.xml")));
}

TEST_F(DialogsTest, SettingsCloseFadesAndRemovesAndANewStartShowsTheDefaults) {
    UISetDialog* d = open<UISetDialog>(&ScreenSeams::openSettingsDialog);
    ASSERT_NE(d, nullptr);
    press(d->getModeButton());
    press(d->getMusicButton());
    press(d->getCloseButton());
    EXPECT_EQ(d->getParent(), m_screen);
    tick(7);
    EXPECT_EQ(testsupport::findByClass(m_screen, "UISetDialog"), nullptr);

    // Reopened in the same run: the values chosen before.
    UISetDialog* again = open<UISetDialog>(&ScreenSeams::openSettingsDialog);
    EXPECT_EQ(frameOf(again->getModeButton()), "an_zt_zdmz.png");
    EXPECT_TRUE(again->getMusicOffBadge()->isVisible());
    again->removeFromParentAndCleanup(true);

    // After a restart of the application: mode 0, both switches on.
    UISetLayerb::purgeShared();
    MusicHelper::purgeShared();
    m_state = UISetLayerb::shared();
    UISetDialog* fresh = open<UISetDialog>(&ScreenSeams::openSettingsDialog);
    EXPECT_EQ(frameOf(fresh->getModeButton()), "an_zt_zdsd.png");
    EXPECT_FALSE(fresh->getMusicOffBadge()->isVisible());
    EXPECT_FALSE(fresh->getEffectOffBadge()->isVisible());
}

class MissionsTest : public DialogsTest {
protected:
    void setSlot(int i, int32_t type, int32_t state, int32_t progress, int32_t target, int32_t coins,
                 int32_t gems) {
        m_state->m_aTasks[static_cast<size_t>(i)] = DailyTaskSlot{type, state, progress, target, coins, gems};
    }
    UITaskLayer* openMissions() { return open<UITaskLayer>(&ScreenSeams::openMissionsDialog); }
    static SpriteButton* row(UITaskLayer* d, int slot) { return dynamic_cast<SpriteButton*>(d->getChildByTag(slot)); }
    // The row's pictures and labels, found by their place.
    template <class T>
    static T* atY(UITaskLayer* d, float x, float y) {
        for (engine::Node* n : d->getChildren())
            if (auto* t = dynamic_cast<T*>(n); t && n->getPosition() == engine::Vec2(x, y)) return t;
        return nullptr;
    }
};

TEST_F(MissionsTest, RowsShowStateRewardProgressAndDescription) {
    setSlot(0, 0, DailyTaskSlot::kStateClaimable, 12, 50, 300, 0);
    setSlot(1, 4, DailyTaskSlot::kStateRunning, 1, 5, 0, 7);
    setSlot(2, 17, DailyTaskSlot::kStateClaimed, 3, 3, 100, 2);
    setSlot(3, 99, DailyTaskSlot::kStateRunning, 0, 1, 10, 0);
    setSlot(4, 6, 7, 0, 3, 10, 0);
    UITaskLayer* d = openMissions();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(logContains("no frame"));
    EXPECT_EQ(frameOf(row(d, 0)), "renwu_an_lq.png");
    EXPECT_EQ(frameOf(row(d, 1)), "renwu_an_wwc.png");
    EXPECT_EQ(frameOf(row(d, 2)), "renwu_an_ylq.png");
    EXPECT_EQ(frameOf(row(d, 4)), "renwu_an_lq.png") << "an unknown state leaves the button";
    EXPECT_EQ(row(d, 1)->getPosition(), engine::Vec2(656, 274.5f));

    // Progress "12:50" on the first row, right-aligned at 461 and narrowed.
    auto* progress = atY<UILoadingi>(d, 461, 338.5f);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getString(), "12:50");
    EXPECT_FLOAT_EQ(progress->getScaleX(), 0.8f);
    EXPECT_EQ(progress->getAnchorPoint(), engine::Vec2(1, 0.5f));
    // Coins shown when there are any, else the gem icon and the gems.
    EXPECT_EQ(atY<UILoadingi>(d, 604, 337.5f)->getString(), "300");
    EXPECT_EQ(atY<engine::Sprite>(d, 538, 340)->getFrameName(), "icon_jinbi_s.png");
    EXPECT_EQ(atY<UILoadingi>(d, 604, 277.5f)->getString(), "7");
    EXPECT_EQ(atY<engine::Sprite>(d, 538, 280)->getFrameName(), "icon_zhuanshi_s.png");
    EXPECT_EQ(atY<UILoadingi>(d, 604, 217.5f)->getString(), "100") << "both: the coins are shown";

    const engine::ValueMap& table = m_state->m_dTextTable;
    EXPECT_EQ(atY<engine::LabelBMFont>(d, 125, 352)->getString(), table.stringFor("TASK_XIAOMIE500S"));
    EXPECT_EQ(atY<engine::LabelBMFont>(d, 125, 292)->getString(), table.stringFor("TASK_XIAOMIE5BOSS"));
    EXPECT_EQ(atY<engine::LabelBMFont>(d, 125, 232)->getString(), table.stringFor("TASK_UPDATE3SKILL"));
    EXPECT_EQ(atY<engine::LabelBMFont>(d, 125, 172)->getString(), table.stringFor("TASK_XIAOMIE500S"))
        << "a type outside the table keeps the first text";
    EXPECT_FALSE(table.stringFor("TASK_UPDATE3SKILL").empty());
}

TEST_F(MissionsTest, AFinishedTaskPaysBothRewardsOnceAndEveryPressSaves) {
    setSlot(0, 0, DailyTaskSlot::kStateClaimable, 5, 5, 300, 4);
    setSlot(1, 1, DailyTaskSlot::kStateRunning, 1, 5, 100, 0);
    GameRecord::SaveGameProgress();
    UITaskLayer* d = openMissions();
    ASSERT_NE(d, nullptr);
    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();

    const int clicksBefore = clicks();
    press(row(d, 1));  // running: silent, nothing paid, still saved
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(m_state->getCoinsValue(), coins);
    EXPECT_EQ(m_state->m_aTasks[1].m_nState, DailyTaskSlot::kStateRunning);
    EXPECT_EQ(saveFile(), GameRecord::encode(*m_state));

    press(row(d, 0));
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(m_state->getCoinsValue(), coins + 300);
    EXPECT_EQ(m_state->getGemsValue(), gems + 4);
    EXPECT_EQ(m_state->m_aTasks[0].m_nState, DailyTaskSlot::kStateClaimed);
    EXPECT_EQ(frameOf(row(d, 0)), "renwu_an_ylq.png");
    EXPECT_EQ(saveFile(), GameRecord::encode(*m_state));
    // Not refreshed after a claim: the number still shows the reward.
    EXPECT_EQ(atY<UILoadingi>(d, 604, 337.5f)->getString(), "300");

    press(row(d, 0));  // claimed already
    EXPECT_EQ(m_state->getCoinsValue(), coins + 300);
    EXPECT_EQ(m_state->getGemsValue(), gems + 4);
}

TEST_F(MissionsTest, CloseClicksAndRemovesAtOnce) {
    UITaskLayer* d = openMissions();
    ASSERT_NE(d, nullptr);
    SpriteButton* close = nullptr;
    for (engine::Node* n : d->getChildren())
        if (auto* b = dynamic_cast<SpriteButton*>(n); b && frameOf(b) == "zhuanpan_an_guanbi.png") close = b;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), engine::Vec2(706, 443));
    const int clicksBefore = clicks();
    press(close);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(testsupport::findByClass(m_screen, "UITaskLayer"), nullptr);
}

}  // namespace
