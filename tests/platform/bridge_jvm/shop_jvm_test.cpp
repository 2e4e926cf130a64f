// A purchase from the shop dialog's button to the Java store and back as a grant, with the shell's
// store answering between frames as the desktop main runs it.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "GameNatives.h"
#include "JvmWorld.h"
#include "app/FirebaseWrapper.h"
#include "app/Platform.h"
#include "engine/core/Scene.h"
#include "game/menus/MenuFixture.h"
#include "game/shop/ShopSave.h"
#include "jni/JniSupport.h"
#include "menus/ScreenSeams.h"
#include "shop/UINStoreDialog.h"
#include "shop/towcoms.h"
#include "ui/UILoadingi.h"

namespace {

// Presses the shop's real buttons and follows a purchase through the Java store and back into the
// game state, the save and the gem counter. Pressing buy only records the request; the store's
// answer arrives when runShellQueue is called, and the screen catches up on the next tick. The
// property emberfold.store picks the answer and is cleared around each test. Tests that expect no
// change compare the whole encoded state and the save bytes with copies taken beforehand.
class JvmShopTest : public menutest::MenuWorldTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(jvmtest::startVm(EMBERFOLD_SHELL_JAR), nullptr);
        ASSERT_TRUE(jvmtest::registerGameNatives(jvmtest::env()));
    }
    void SetUp() override {
        MenuWorldTest::SetUp();
        jvmtest::setProperty("emberfold.dataDir", writablePath(".shell"));
        jvmtest::clearShellRecords();
        jvmtest::clearProperty("emberfold.store");
        FirebaseWrapper::resetReady();
        // This value is static and outlives a test, so the time set by the page-time test would
        // carry over without the resets here and in TearDown.
        Platform::delta = 0;
        // Puts a save on disk first, so tests that compare save bytes have a starting point.
        GameRecord::SaveGameProgress();
        m_scene = engine::Scene::create();
        runScene(m_scene);
        tick();
    }
    void TearDown() override {
        jvmtest::runShellQueue();  // nothing left over for the next test
        jvmtest::clearProperty("emberfold.store");
        FirebaseWrapper::resetReady();
        Platform::delta = 0;
        MenuWorldTest::TearDown();
    }
    // The dialog is fetched back through the game state and may be null, so callers assert on it
    // before use.
    UINStoreDialog* openShop() {
        ScreenSeams::openShopDialog(m_scene, 100);
        return m_state->getUINStoreDialo();
    }
    // The shop's gem item pressed and confirmed.
    void buySixtyGems(UINStoreDialog* shop) {
        press(buttonShowing(shop, "pai_zuanshi01.png"));
        // The confirm dialog is a child of the shop under tag 8787. The cast also gives null when
        // the tag belongs to another type.
        auto* confirm = dynamic_cast<towcoms*>(shop->getChildByTag(8787));
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(confirm, nullptr);
        // Kind 5 is the position of com.duskmarch.buy60diamond in the id list further down.
        EXPECT_EQ(confirm->getKind(), 5);
        EXPECT_EQ(confirm->getZOrder(), 2000);
        press(confirm->getBuyButton());
        // The confirm dialog is gone as soon as buy is pressed, before the store has answered.
        EXPECT_EQ(shop->getChildByTag(8787), nullptr);
    }
    int savedGems() {
        // m_state must be fetched again after the purge, since the object it pointed to is no
        // longer the shared one.
        UISetLayerb::purgeShared();
        GameRecord::LoadGameProgress();
        m_state = UISetLayerb::shared();
        return m_state->getGemsValue();
    }

    engine::Scene* m_scene = nullptr;
};

TEST_F(JvmShopTest, ACompletedPurchaseGrantsTheGemsSavesThemAndShowsThemWithinAFrame) {
    jvmtest::setProperty("emberfold.store", "complete");
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tick();
    const int gems = m_state->getGemsValue();
    buySixtyGems(shop);
    // Records are matched by part of their text, so this counts the request whatever outcome is
    // written after the id.
    EXPECT_EQ(jvmtest::shellRecordCount("buyProduct com.duskmarch.buy60diamond"), 1);
    EXPECT_EQ(m_state->getGemsValue(), gems) << "the store answers between frames";
    jvmtest::runShellQueue();
    EXPECT_TRUE(logContains("vexmoth: jni call onComplete: com.duskmarch.buy60diamond"));
    EXPECT_EQ(m_state->getGemsValue(), gems + 60);
    // The grant changes the state only; the counter picks up the new value during a frame, so one
    // tick is needed before reading it.
    tick();
    EXPECT_EQ(shop->getGemCounter()->getShownValue(), gems + 60);
    // Kept last because it purges the shared state that the open shop was working with.
    EXPECT_EQ(savedGems(), gems + 60);
}

TEST_F(JvmShopTest, ACancelledPurchaseLogsAndChangesNothing) {
    jvmtest::setProperty("emberfold.store", "cancel");
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Both copies are taken after the shop has opened, so they measure only the purchase.
    // Comparing encoded bytes covers every encoded field, not just gems.
    const std::vector<uint8_t> save = shoptest::readSave();
    const std::vector<uint8_t> state = GameRecord::encode(*m_state);
    buySixtyGems(shop);
    jvmtest::runShellQueue();
    EXPECT_EQ(jvmtest::shellRecordCount("buyProduct com.duskmarch.buy60diamond -> cancel"), 1);
    EXPECT_TRUE(logContains("jni call onCancel"));
    EXPECT_TRUE(logContains("Payment Failed"));
    EXPECT_EQ(GameRecord::encode(*m_state), state);
    EXPECT_EQ(shoptest::readSave(), save);
}

TEST_F(JvmShopTest, WithoutAStoreAnswerSetThePurchaseIsCancelled) {
    // SetUp has cleared the store property, so this runs on the shell's default answer, which must
    // end like an explicit cancel.
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const int gems = m_state->getGemsValue();
    buySixtyGems(shop);
    jvmtest::runShellQueue();
    EXPECT_TRUE(logContains("Payment Failed"));
    EXPECT_EQ(m_state->getGemsValue(), gems);
}

TEST_F(JvmShopTest, ANullOrUnknownCompletionChangesNothing) {
    JNIEnv* env = jvmtest::env();
    const std::vector<uint8_t> save = shoptest::readSave();
    const std::vector<uint8_t> state = GameRecord::encode(*m_state);
    // The entry is called directly, past the shell, because the buttons never send a null or
    // unknown id.
    Java_com_app_manager_AndroidManager_jniOnComplete(env, nullptr, nullptr);
    platform::LocalRef<jstring> unknown(env, platform::newJavaString(env, "com.duskmarch.free"));
    Java_com_app_manager_AndroidManager_jniOnComplete(env, nullptr, unknown.get());
    EXPECT_TRUE(logContains("vexmoth: onComplete prodID="));
    EXPECT_EQ(GameRecord::encode(*m_state), state);
    EXPECT_EQ(shoptest::readSave(), save);
}

TEST_F(JvmShopTest, EveryStoreKindAsksTheStoreForItsProduct) {
    // The position in this list is the dialog kind. Ids may repeat: kinds 6 and 11 both ask for
    // com.duskmarch.buy240diamond.
    const std::vector<std::string> ids = {
        "com.duskmarch.buyjiatelin",   "com.duskmarch.buyrebirth",      "com.duskmarch.buy35000coins",
        "com.duskmarch.buy160000coins", "com.duskmarch.buygiftchoujiang", "com.duskmarch.buy60diamond",
        "com.duskmarch.buy240diamond", "com.duskmarch.buyxijin",        "com.duskmarch.bomb",
        "com.duskmarch.frozon",        "com.duskmarch.buycoinsfuli",    "com.duskmarch.buy240diamond",
        "com.duskmarch.buygiftjingbao", "com.duskmarch.buygiftzhanhuo"};
    for (int kind = 0; kind < static_cast<int>(ids.size()); ++kind) {
        // Records are cleared on each pass, so the counts of 1 below belong to this kind alone.
        jvmtest::clearShellRecords();
        m_analytics.clear();
        towcoms* confirm = towcoms::create(kind, m_scene);
        ASSERT_NE(confirm, nullptr);
        m_scene->addChild(confirm, 2000);
        press(confirm->getBuyButton());
        EXPECT_EQ(jvmtest::shellRecordCount("buyProduct " + ids[kind] + " -> cancel"), 1) << kind;
        // The shorter text matches a request for any product, so together with the check above it
        // rules out a second, different purchase.
        EXPECT_EQ(jvmtest::shellRecordCount("buyProduct "), 1) << kind;
        // Buying kind 11 must send no analytics event; the list was emptied at the top of the
        // pass.
        if (kind == 11) {
            EXPECT_TRUE(m_analytics.empty());
        }
        // Delivers this kind's cancel before the next dialog is made, so answers do not pile up
        // across kinds.
        jvmtest::runShellQueue();
    }
}

TEST_F(JvmShopTest, TheVideoOfferAsksTheShellForTheVideoAndGrantsNothingItself) {
    jvmtest::setProperty("emberfold.videoReward", "30");
    const int gems = m_state->getGemsValue();
    towcoms* confirm = towcoms::create(towcoms::kVideoKind, m_scene);
    ASSERT_NE(confirm, nullptr);
    m_scene->addChild(confirm, 2000);
    press(confirm->getBuyButton());
    EXPECT_EQ(jvmtest::shellRecordCount("playRewardedVideo"), 1);
    // The video offer shares the buy button with the paid kinds but must not reach the store.
    EXPECT_EQ(jvmtest::shellRecordCount("buyProduct"), 0);
    EXPECT_EQ(m_state->getGemsValue(), gems);
    jvmtest::runShellQueue();  // the shell pays the watched video, not the offer
    EXPECT_EQ(m_state->getGemsValue(), gems + 30);
    // SetUp clears only the store property, so the video amount has to be removed here.
    jvmtest::clearProperty("emberfold.videoReward");
}

TEST_F(JvmShopTest, ClosingTheShopAfterFortyTwoSecondsSendsThePageTime) {
    // SetUp resets the ready state, so Firebase is initialised again before the shop opens.
    FirebaseWrapper::InitFirebase();
    UINStoreDialog* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(shop->getOpenTime(), 0) << "the Java clock";
    // Sets the elapsed time by hand instead of waiting; the same 42 must show up in both the page
    // time and the shell's record.
    Platform::setDeltaTime(42);
    press(buttonShowing(shop, "an_shangdian02.png"));
    EXPECT_EQ(m_pageTimes, std::vector<std::string>{"Store/42"});
    EXPECT_EQ(jvmtest::shellRecordCount("view_item item_id=Store seconds=42"), 1);
}

}  // namespace
