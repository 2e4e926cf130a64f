// The main menu: its entry animation and buttons, Start with and without the first play, the quit
// confirmation both ways, the daily bonus, the analytics and the Account button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/AppManager.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "ui/GeneralDialog.h"
#include "app/MusicHelper.h"
#include "cloud/PlayfabHelper.h"
#include "menus/ScreenSeams.h"
#include "ui/SpriteButton.h"
#include "menus/UIMainMenuLayer.h"
#include "shop/Libao.h"
#include "shop/UINStoreDialog.h"
#include "state/UISetLayerb.h"
#include "backend/Client.h"
#include "backend/LocalServer.h"
#include "backend/Settings.h"
#include "credentials/CredentialStore.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Clock.h"
#include "engine/Engine.h"
#include "engine/data/Data.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/PngCodec.h"
#include "engine/draw/Snapshot.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/HttpClient.h"
#include "support/TestWorld.h"
#include "MenuFixture.h"

namespace {

// Drives the main menu as a player would: a case puts the menu into a running scene, lets frames
// pass, presses buttons and reads what was routed, logged, counted or opened. Time moves only
// through tick() and Clock::advance(), and 60 frames count as one second, so animation states can
// be checked at known frames. Dialogs appear either for real or as recorders installed through
// ScreenSeams before the press. The signed-in cases further down add a local server, where replies
// also need real time to arrive.
class MenuTest : public menutest::MenuWorldTest {
protected:
    // The running scene owns the menu, so the returned pointer is good only until another scene
    // replaces it.
    UIMainMenuLayer* build() {
        engine::Scene* scene = engine::Scene::create();
        UIMainMenuLayer* menu = UIMainMenuLayer::create();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_NE(menu, nullptr);
        scene->addChild(menu);
        runScene(scene);
        return menu;
    }
    // The Settings, shop and rate buttons are created only after the plate has arrived, so cases
    // that press them must start from here and not from build().
    UIMainMenuLayer* buildAndSettle() {
        UIMainMenuLayer* menu = build();
        tick(90);  // title 0.6 s, plate 0.4 s, and some
        return menu;
    }
};

TEST_F(MenuTest, EntryAnimationBringsTheTitleAndPlateThenTheThreeButtons) {
    UIMainMenuLayer* menu = build();
    EXPECT_TRUE(logContains("UIMainMenuLayer", "new"));
    EXPECT_EQ(m_state->getUIMainMenuLayer(), menu);
    engine::Sprite* plate = menu->getStartPlate();
    ASSERT_NE(plate, nullptr);
    // The plate starts below the screen's lower edge and rises 218.5 units to y = 94.5.
    EXPECT_EQ(plate->getPosition(), engine::Vec2(650.5f, -124));
    // Start is a child of the plate, so its position is in the plate's coordinates and stays the
    // same while the plate moves.
    EXPECT_EQ(menu->getStartButton()->getParent(), plate);
    EXPECT_EQ(menu->getStartButton()->getPosition(), engine::Vec2(128, 155));
    EXPECT_EQ(buttonShowing(menu, "fanhui.png")->getPosition(), engine::Vec2(72, 40));
    EXPECT_EQ(buttonShowing(menu, "btn_more_games.png")->getPosition(), engine::Vec2(250, 45));
    EXPECT_EQ(buttonShowing(menu, "btn_restore.png")->getPosition(), engine::Vec2(470, 45));
    EXPECT_EQ(menu->getChildByTag(UIMainMenuLayer::kReadingLabelTag)->getPosition(), engine::Vec2(440, 35));
    EXPECT_NE(testsupport::findByText(menu, "Player"), nullptr);
    // After 30 frames, 0.5 s, the title is still growing: its 0.6 s end at frame 36, and the plate
    // sets off only then.
    tick(30);
    EXPECT_EQ(menu->getSettingsButton(), nullptr) << "not before the plate has arrived";
    tick(60);
    EXPECT_EQ(plate->getPosition(), engine::Vec2(650.5f, 94.5f));
    EXPECT_FLOAT_EQ(plate->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(testsupport::findByFrame(menu, "fengmianzi1.png")->getScale(), 1.0f);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, -2)) << "the jolt leaves the layer 2 px low";
    EXPECT_EQ(buttonShowing(menu, "an_shezhi.png")->getPosition(), engine::Vec2(50, 440));
    EXPECT_EQ(buttonShowing(menu, "an_gouwuche.png")->getPosition(), engine::Vec2(50, 365));
    EXPECT_EQ(buttonShowing(menu, "an_guanyu.png")->getPosition(), engine::Vec2(53, 292));
}

TEST_F(MenuTest, StartRidesOnThePlateAndOpensTheChapterScreen) {
    UIMainMenuLayer* menu = build();
    // 45 frames are 0.75 s: the title is done after 0.6 s and the plate is 0.15 s into its 0.4 s
    // rise.
    tick(45);  // the plate is on its way up
    // The centre is read in world coordinates and tapped with no tick between, because one more
    // frame would move the button away from the point.
    const engine::Vec2 moving = centreOf(menu->getStartButton());
    EXPECT_GT(moving.y, -124 + 60 - 95);
    tap(moving.x, moving.y);
    EXPECT_EQ(routed(), std::vector<std::string>{"UIBigLevelLayer"});
    EXPECT_EQ(m_state->m_nSceneId, 3);
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Start"});
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MenuTest, StartOnAFirstPlayClearsTheFlagAndGoesStraightToTheBattle) {
    // The flag is set before the build and must be cleared by the press, so the next Start takes
    // the usual way to the chapter screen.
    m_state->m_bFirstPlay = true;
    UIMainMenuLayer* menu = buildAndSettle();
    press(menu->getStartButton());
    EXPECT_FALSE(m_state->m_bFirstPlay);
    // The chapter, level and store screens are all skipped: the loading screen is the only one
    // routed.
    EXPECT_EQ(routed(), std::vector<std::string>{"LoadingLayer"});
    EXPECT_EQ(m_state->m_nSceneId, 5);
}

TEST_F(MenuTest, QuitThenYesSavesAndEndsTheDirector) {
    UIMainMenuLayer* menu = buildAndSettle();
    const std::filesystem::path save = writablePath("emberfold_db");
    // Removed after the menu was built, since building it may save by itself when the daily bonus
    // is paid. The file can then exist again only if the quit wrote it.
    std::filesystem::remove(save);
    press(buttonShowing(menu, "fanhui.png"));
    // One press of Quit counts two clicks.
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Quit"});
    auto* dialog = dynamic_cast<GeneralDialog*>(testsupport::findByClass(menu, "GeneralDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 100);
    EXPECT_NE(testsupport::findByFrame(dialog, "tishi_tuichu.png"), nullptr);
    tick(20);
    // The dialog shadows the menu's buttons.
    press(menu->getStartButton());
    // The press on Start above must have been caught by the dialog, or the chapter screen would be
    // listed here.
    EXPECT_TRUE(routed().empty());
    // The left button is Yes and the right one is No.
    press(dialog->getLeftButton());
    EXPECT_TRUE(std::filesystem::exists(save)) << "saved before the end";
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(MenuTest, QuitThenNoOpensTheOfferPageFirstAndOnlyThenFadesTheDialog) {
    std::vector<GeneralDialog*> offers;
    // The recorder takes the place of the offer page and keeps the dialog it was handed. It never
    // reports back by itself, so the case decides when the page counts as closed.
    ScreenSeams::setOfferPageOpener([&](GeneralDialog* owner) { offers.push_back(owner); });
    UIMainMenuLayer* menu = buildAndSettle();
    press(buttonShowing(menu, "fanhui.png"));
    auto* dialog = dynamic_cast<GeneralDialog*>(testsupport::findByClass(menu, "GeneralDialog"));
    ASSERT_NE(dialog, nullptr);
    tick(20);
    press(dialog->getRightButton());
    ASSERT_EQ(offers.size(), 1u);
    // 30 frames are five times the length of the dialog's fade, so a fade begun by the press
    // itself would have removed it by now.
    tick(30);
    EXPECT_EQ(dialog->getParent(), menu) << "waits for the offer page";
    // The call a closing offer page makes to its owner. It starts the fade, and the dialog is
    // still attached right after it.
    offers[0]->onNextLive();
    EXPECT_EQ(dialog->getParent(), menu);
    // Halfway through the 0.1 s fade what the dialog shows is half gone: backdrop, box and texts.
    auto opacity = [](engine::Node* node) {
        // Nodes without an opacity give -1, so a wrong node fails the comparison instead of
        // passing for a fully faded one.
        auto* rgba = dynamic_cast<engine::RGBAProtocol*>(node);
        return rgba ? static_cast<int>(rgba->getDisplayedOpacity()) : -1;
    };
    engine::Node* backdrop = testsupport::findByClass(dialog, "LayerColor");
    engine::Node* label = testsupport::findByFrame(dialog->getRightButton(), "zi_quxiao.png");
    engine::Node* text = testsupport::findByFrame(dialog, "tishi_tuichu.png");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(label, nullptr);
    // The starting values matter for the halves below: the backdrop is at 150 when fully shown,
    // the label at 255.
    ASSERT_EQ(opacity(backdrop), 150);
    ASSERT_EQ(opacity(label), 255);
    // The 0.1 s fade lasts 6 frames, so 3 frames are half of it: 150 becomes 75 and 255 becomes
    // about 128. One frame is worth 25 and 42 steps, so the tolerances of 8 and 14 are smaller
    // than an error of one frame.
    tick(3);
    EXPECT_NEAR(opacity(backdrop), 75, 8);
    EXPECT_NEAR(opacity(text), 128, 14);
    EXPECT_NEAR(opacity(label), 128, 14);
    EXPECT_EQ(dialog->getParent(), menu);
    // 3 + 4 = 7 frames, one past the end of the fade, by which time the dialog has been removed.
    tick(4);
    EXPECT_EQ(testsupport::findByClass(menu, "GeneralDialog"), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    // Proves that the dialog's hold on touches went with it.
    press(menu->getStartButton());
    EXPECT_EQ(routed(), std::vector<std::string>{"UIBigLevelLayer"});
}

// The same path as the case before, but with no recorder installed, so the real offer page opens
// and its own close button has to set off the dialog's fade.
TEST_F(MenuTest, TheOfferPageLetsCancelCloseTheDialogOnceThePageCloses) {
    UIMainMenuLayer* menu = buildAndSettle();
    press(buttonShowing(menu, "fanhui.png"));
    auto* dialog = dynamic_cast<GeneralDialog*>(testsupport::findByClass(menu, "GeneralDialog"));
    ASSERT_NE(dialog, nullptr);
    tick(20);
    press(dialog->getRightButton());
    // Searched for under the dialog, because the page is attached to the dialog and not to the
    // menu.
    auto* page = dynamic_cast<Libao*>(testsupport::findByClass(dialog, "Libao"));
    ASSERT_NE(page, nullptr);
    tick(20);
    press(page->getCloseButton());
    // Again one frame more than the 6 of the fade.
    tick(7);
    EXPECT_EQ(testsupport::findByClass(menu, "GeneralDialog"), nullptr);
}

TEST_F(MenuTest, TheDailyBonusIsPaidOncePerDay) {
    // The amounts before the build are kept, so the checks are about differences and do not depend
    // on what a new game starts with.
    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();
    const int tickets = m_state->m_nChoujiangNum;
    const int bags = m_state->m_nFuhuoNum;
    UIMainMenuLayer* first = buildAndSettle();
    (void)first;
    EXPECT_EQ(m_state->getCoinsValue(), coins + 2000);
    EXPECT_EQ(m_state->getGemsValue(), gems + 15);
    EXPECT_EQ(m_state->m_nChoujiangNum, tickets + 1);
    EXPECT_EQ(m_state->m_nFuhuoNum, bags + 1);
    tick(120);
    buildAndSettle();  // built again the same day
    EXPECT_EQ(m_state->getCoinsValue(), coins + 2000);
    // 25 hours change the date whatever the time of day is now: 00:30 becomes 01:30 on the next
    // day.
    engine::Clock::advance(86400.0 + 3600.0);
    tick(1);
    // The bonus is paid while a menu is built, not by its update, so a menu left open over
    // midnight pays nothing until the next build.
    EXPECT_EQ(m_state->getCoinsValue(), coins + 2000) << "an open menu does not pay";
    buildAndSettle();
    // Two payments of 2000 in three builds.
    EXPECT_EQ(m_state->getCoinsValue(), coins + 4000);
}

TEST_F(MenuTest, ButtonsOpenTheirScreensAndSendTheirAnalytics) {
    std::vector<std::string> opened;
    // The openers write to the local list by reference, and each adds the depth it was given, so
    // one comparison covers which dialog opened, the order and the depth.
    ScreenSeams::setSettingsDialogOpener([&](engine::Node* p, int z) {
        opened.push_back("settings@" + std::to_string(z));
        (void)p;
    });
    ScreenSeams::setShopDialogOpener([&](engine::Node* p, int z) {
        opened.push_back("shop@" + std::to_string(z));
        (void)p;
    });
    ScreenSeams::setAccountDialogOpener([&](engine::Node* p, int z) {
        opened.push_back("account@" + std::to_string(z));
        (void)p;
    });
    UIMainMenuLayer* menu = buildAndSettle();
    press(buttonShowing(menu, "an_shezhi.png"));
    // Settings opens its dialog without a click. Of the five buttons pressed here only the shop's
    // counts one.
    EXPECT_EQ(clicks(), 0);
    press(buttonShowing(menu, "an_gouwuche.png"));
    EXPECT_EQ(clicks(), 1);
    press(buttonShowing(menu, "an_guanyu.png"));
    press(buttonShowing(menu, "btn_more_games.png"));
    press(buttonShowing(menu, "btn_restore.png"));
    EXPECT_EQ(opened, (std::vector<std::string>{"settings@100", "shop@100", "account@1000"}));
    // Four entries for five presses: the menu's shop button adds no analytics, unlike the shop
    // button on the chapter and level screens.
    EXPECT_EQ(m_analytics, (std::vector<std::string>{"StartPlay/Settings", "StartPlay/Rate",
                                                     "StartPlay/More games", "StartPlay/Restore purchases"}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MenuTest, TheBottomLabelsOfTheSamplePackStandClearOfEachOther) {
    UIMainMenuLayer* menu = buildAndSettle();
    std::vector<engine::Node*> labels;
    // The height limit keeps only the labels along the lower edge.
    for (engine::Node* n : testsupport::findAllByClass(menu, "LabelTTF"))
        if (n->getPosition().y < 70) labels.push_back(n);
    ASSERT_EQ(labels.size(), 3u);  // the contact line, the player's id and the reading line
    // The player's id and the reading line share a row; the contact line is the row above.
    int sameRow = 0;
    // Starting j at i + 1 visits each pair once and never compares a label with itself: three
    // labels give three pairs.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (labels[i]->getPosition().y != labels[j]->getPosition().y) continue;
            ++sameRow;
            EXPECT_FALSE(labels[i]->getBoundingBox().intersectsRect(labels[j]->getBoundingBox())) << i << " and " << j;
        }
    // Without this count the loop could pass with no overlap check made at all, for instance if
    // the two labels no longer had the same y.
    EXPECT_EQ(sameRow, 1);
}

TEST_F(MenuTest, TheShopButtonOpensTheShopDialogWhoseCloseLeavesNothingOverTheMenu) {
    UIMainMenuLayer* menu = buildAndSettle();
    press(buttonShowing(menu, "an_gouwuche.png"));
    auto* shop = dynamic_cast<UINStoreDialog*>(testsupport::findByClass(menu, "UINStoreDialog"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), menu);
    EXPECT_EQ(shop->getZOrder(), 100);
    press(buttonShowing(shop, "an_shangdian02.png"));
    // No frame runs between the press and this check, so closing the shop must detach it at once,
    // without a fade.
    EXPECT_EQ(testsupport::findByClass(menu, "UINStoreDialog"), nullptr);
    press(menu->getStartButton());
    EXPECT_EQ(routed(), std::vector<std::string>{"UIBigLevelLayer"}) << "nothing was left over the menu";
}

TEST_F(MenuTest, WithoutAPlayerIdTheAccountButtonIsHidden) {
    std::vector<std::string> opened;
    ScreenSeams::setAccountDialogOpener([&](engine::Node*, int z) { opened.push_back(std::to_string(z)); });
    UIMainMenuLayer* menu = buildAndSettle();
    ASSERT_NE(menu->getAccountButton(), nullptr);
    EXPECT_FALSE(menu->getAccountButton()->isVisible());
    // The button exists but is hidden. A press at its place must not reach the opener.
    press(menu->getAccountButton());
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuTest, ThePageTimeIsSentWhenTheMenuGoesAndTheRegistryIsCleared) {
    UIMainMenuLayer* menu = buildAndSettle();
    (void)menu;
    // Leaving by the router destroys the menu during the 40 frames. The pointer is dead after
    // that, so the checks use the log, the page times and the state.
    m_state->replaceToBigLevelUI();
    tick(40);
    EXPECT_EQ(m_pageTimes, std::vector<std::string>{"StartPlay/0"});  // no Java clock here: 0 - 0
    EXPECT_TRUE(logContains("UIMainMenuLayer", "death"));
    // The state keeps a plain pointer to the menu. It must be cleared when the menu goes, or later
    // callers would reach a destroyed object.
    EXPECT_EQ(m_state->getUIMainMenuLayer(), nullptr);
}

TEST_F(MenuTest, WithoutItsSheetsTheMenuStillBuildsAndItsPictureFileButtonsWork) {
    std::vector<std::string> opened;
    ScreenSeams::setAccountDialogOpener([&](engine::Node*, int z) { opened.push_back(std::to_string(z)); });
    // Done before the build, so that each lookup of a sheet frame fails while the menu is being
    // made. Buttons made from separate picture files do not depend on the frame cache.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    UIMainMenuLayer* menu = buildAndSettle();
    EXPECT_TRUE(logContains("no frame kaishi1.png"));
    EXPECT_TRUE(logContains("no frame kaishi2.png"));
    // The button object is still created without its picture, so callers of getStartButton() need
    // no null check in this situation.
    ASSERT_NE(menu->getStartButton(), nullptr);
    EXPECT_FALSE(menu->getStartButton()->hasFace());
    // Nothing brings the plate in, yet the late buttons still come (inert).
    ASSERT_NE(menu->getSettingsButton(), nullptr);
    EXPECT_FALSE(menu->getSettingsButton()->hasFace());
    // Raw coordinates, because a button without a face cannot be found by its frame. They are the
    // resting places of Start, Quit and Settings when the sheets are present.
    tap(648.5f, 154.5f);
    tap(72, 40);
    tap(50, 440);
    EXPECT_TRUE(routed().empty());
    EXPECT_EQ(testsupport::findByClass(menu, "GeneralDialog"), nullptr);
    press(buttonShowing(menu, "btn_restore.png"));
    EXPECT_EQ(opened, std::vector<std::string>{"1000"});
}

TEST_F(MenuTest, AMenuReplacedDuringItsEntryAnimationGoesCleanly) {
    UIMainMenuLayer* menu = build();
    // Five of the title's 36 frames.
    tick(5);  // the title is still growing; its end would bring the plate in
    (void)menu;
    m_state->replaceToBigLevelUI();
    // 60 frames go beyond the point where the title would have ended and called for the plate, so
    // a callback that outlived the menu would have run by now.
    tick(60);
    EXPECT_TRUE(logContains("UIMainMenuLayer", "death"));
    EXPECT_EQ(m_state->getUIMainMenuLayer(), nullptr);
    EXPECT_EQ(findByClass("UIMainMenuLayer"), nullptr);
    // Exactly one page time, even for a menu that never finished its entry.
    EXPECT_EQ(m_pageTimes.size(), 1u);
}

TEST_F(MenuTest, TheRouterOpensTheRealMenu) {
    m_state->replaceToMainMenu();
    // The first 40 frames bring in the new scene and the 60 below finish the entry animation,
    // after which the late Settings button must exist.
    tick(40);
    ASSERT_EQ(routed(), std::vector<std::string>{"UIMainMenuLayer"});
    auto* menu = dynamic_cast<UIMainMenuLayer*>(findByClass("UIMainMenuLayer"));
    ASSERT_NE(menu, nullptr);
    tick(60);
    EXPECT_NE(menu->getSettingsButton(), nullptr);
}

// ---- signed in: the stand-in back-end --------------------------------------------------------------

class SignedInMenuTest : public MenuTest {
protected:
    void SetUp() override {
        // The base world is set up first and the cloud settings are laid over it. The server has
        // to be running before its address is read and handed to the client.
        MenuTest::SetUp();
        platform::backend::LocalServer::Options o;
        o.titleId = platform::backend::Settings::kDefaultTitleId;
        o.passwordIterations = 1000;
        m_server = std::make_unique<platform::backend::LocalServer>(o);
        ASSERT_TRUE(m_server->start());
        platform::backend::Settings::setBaseUrl(m_server->baseUrl());
        // Sign-in data stays in memory for the length of the case. TearDown puts the shared store
        // back.
        platform::CredentialStore::setShared(std::make_unique<platform::MemoryCredentialStore>());
        PlayfabHelper::PlatformFacts f;
        // Cloud code gets its time from the engine's clock, the one that Clock::advance() moves,
        // so waits of several seconds need no real waiting.
        f.unixTime = [] { return static_cast<uint32_t>(engine::Clock::unixTime()); };
        f.deviceId = [] { return std::string("menu-device"); };
        f.deviceName = [] { return std::string("Desk"); };
        f.osVersion = [] { return std::string("14"); };
        PlayfabHelper::setPlatformFacts(f);
    }
    // Gives up silently when no id arrives, so a caller has to assert the id itself.
    void signIn() {
        PlayfabHelper::getInstance()->LoginWithDeviceID();
        settleNetwork([] { return !PlayfabHelper::getInstance()->getPlayfabID().empty(); });
    }
    // Frames until the stand-in server has answered.
    template <class Done>
    void settleNetwork(Done done) {
        // The condition is tested before each frame, so nothing runs if it already holds. The
        // limit of 3000 rounds, each with a sleep of at least 1 ms, ends a wait for an answer that
        // never comes.
        for (int i = 0; i < 3000 && !done(); ++i) {
            tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the socket, not a timing
        }
    }
    // Undone in the reverse order of SetUp: the menu world goes first, so no screen is left that
    // could still talk to the server, and the base class comes last.
    void TearDown() override {
        menutest::purgeMenuWorld();
        m_server.reset();
        platform::CredentialStore::resetShared();
        MenuTest::TearDown();
    }
    // Owned by the fixture, but released explicitly in TearDown so that it is gone before the base
    // class cleans up.
    std::unique_ptr<platform::backend::LocalServer> m_server;
};

TEST_F(SignedInMenuTest, TheOpenMenuRunsTheCloudUploadTickEveryFrame) {
    signIn();
    ASSERT_FALSE(PlayfabHelper::getInstance()->getPlayfabID().empty()) << logText();
    PlayfabHelper* cloud = PlayfabHelper::getInstance();
    // Paid already today, so building the menu saves nothing of its own.
    ASSERT_TRUE(m_state->grantDailyBonus());
    // A first save goes up at once; a second one within 5 s waits for the tick.
    m_state->alterCoinsNum(1, true);
    // Waits for the first upload to finish, so that the second change is held back by the 5 s rule
    // and not by a request still under way.
    settleNetwork([cloud] { return !cloud->isUploadInFlight(); });
    m_state->alterCoinsNum(1, true);
    ASSERT_TRUE(cloud->hasPendingCopy());
    ASSERT_FALSE(cloud->isUploadInFlight());
    // 6 s is past the 5 s wait, so from here the copy is due and lacks only a tick to send it.
    engine::Clock::advance(6.0);

    // Under another screen nobody ticks it. Counted at the server: on loopback a reply can come back
    // within the frame that sent the copy.
    const size_t sent = m_server->store().countRequests("UpdateUserData");
    engine::Scene* other = engine::Scene::create();
    other->addChild(engine::Layer::create());
    runScene(other);
    tick(5);
    EXPECT_FALSE(cloud->isUploadInFlight());
    EXPECT_TRUE(cloud->hasPendingCopy());
    EXPECT_EQ(m_server->store().countRequests("UpdateUserData"), sent);

    build();
    tick(1);
    // Two results are accepted because the reply may arrive within the same frame: the upload is
    // still under way, or it is finished and nothing is pending.
    EXPECT_TRUE(cloud->isUploadInFlight() || !cloud->hasPendingCopy()) << "the menu's update sent the waiting copy";
    settleNetwork([cloud] { return !cloud->hasPendingCopy() && !cloud->isUploadInFlight(); });
    EXPECT_FALSE(cloud->hasPendingCopy());
    // One more request, not two: the waiting copy went up once although the menu ticked for many
    // frames.
    EXPECT_EQ(m_server->store().countRequests("UpdateUserData"), sent + 1);
}

TEST_F(SignedInMenuTest, WithAPlayerIdTheAccountButtonShowsAndOpensTheAccountDialog) {
    PlayfabHelper::getInstance()->LoginWithDeviceID();
    for (int i = 0; i < 3000 && PlayfabHelper::getInstance()->getPlayfabID().empty(); ++i) {
        tick(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the socket, not a timing
    }
    ASSERT_FALSE(PlayfabHelper::getInstance()->getPlayfabID().empty()) << logText();
    std::vector<std::string> opened;
    ScreenSeams::setAccountDialogOpener([&](engine::Node*, int z) { opened.push_back(std::to_string(z)); });
    // Built only after the id has arrived, which is what makes the Account button visible from the
    // start.
    UIMainMenuLayer* menu = buildAndSettle();
    ASSERT_TRUE(menu->getAccountButton()->isVisible());
    EXPECT_FLOAT_EQ(menu->getAccountButton()->getScaleY(), 1.1f);
    m_analytics.clear();
    press(menu->getAccountButton());
    EXPECT_EQ(opened, std::vector<std::string>{"1000"});
    // The Account button reports the same item as the restore button at the foot of the menu and
    // opens the same dialog, also at depth 1000.
    EXPECT_EQ(m_analytics, std::vector<std::string>{"StartPlay/Restore purchases"});
}

// The picture a person looks at: every element of the settled menu shows its own frame's colour
// just inside its top-left corner, where the tree puts it ("gebo1.png" is left out: the More games
// button, drawn later, covers that corner).
TEST_F(MenuTest, ASnapshotShowsEachPictureWhereTheTreePutsIt) {
    UIMainMenuLayer* menu = buildAndSettle();
    // Taken after the entry animation, when the pictures are at rest and at scale 1, so a pixel of
    // a sheet matches a pixel of the screen.
    const engine::RgbaImage picture = engine::renderRunningScene();
    for (const char* frame : {"fengmianzi1.png", "kaishi1.png", "kaishi2.png", "fanhui.png", "an_shezhi.png",
                              "an_gouwuche.png", "an_guanyu.png"}) {
        const engine::Node* node = testsupport::findByFrame(menu, frame);
        ASSERT_NE(node, nullptr) << frame;
        const engine::SpriteFrame* sf = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        ASSERT_NE(sf, nullptr) << frame;
        // The sheet is decoded again from its file, so the expected colour does not come from the
        // renderer being tested.
        const engine::Data bytes = engine::FileUtils::getInstance()->getFileData(sf->getTexture()->getFullPath());
        std::string error;
        const auto sheet = engine::decodePng(bytes.bytes(), bytes.size(), &error);
        ASSERT_TRUE(sheet) << error;
        // Two pixels in from the frame's corner, away from the edge, where blending could change
        // the colour. Sheet rows count from the top.
        const uint8_t* want = sheet->at(static_cast<int>(sf->getRect().origin.x) + 2,
                                        static_cast<int>(sf->getRect().origin.y) + 2);
        // Node coordinates count from the bottom, so the same pixel is 2.5 below the node's
        // height, and the half aims at the pixel's centre. Converting through the tree takes in
        // the parents' offsets too, such as the 2 px the jolt leaves on the menu.
        const engine::Vec2 corner = node->convertToWorldSpace({2.5f, node->getContentSize().height - 2.5f});
        const int x = static_cast<int>(corner.x);
        // Turns a height counted from the bottom into a row counted from the top: in a picture 480
        // high, y = 400 is row 79.
        const int row = picture.height - 1 - static_cast<int>(corner.y);
        const uint8_t* got = picture.at(x, row);
        // Compares red, green and blue and leaves out alpha. The message widens the bytes to int
        // so that they print as numbers and not as characters.
        EXPECT_TRUE(std::equal(want, want + 3, got))
            << frame << " at " << x << "," << static_cast<int>(corner.y) << ": got " << int{got[0]} << ","
            << int{got[1]} << "," << int{got[2]} << " want " << int{want[0]} << "," << int{want[1]} << ","
            << int{want[2]};
    }
}

}  // namespace
