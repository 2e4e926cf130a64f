// The store hub: what it builds, its counters, the shortfall offers, its registration in the game
// state and the cloud listeners, and the outdated-progress message.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/core/Touch.h"
#include "shop/SkillUpdateView.h"
#include "ui/MessageAlert.h"
#include "ui/UILoadingi.h"

namespace shoptest {
namespace {

// Adds nothing to the shop fixture; the name only groups these tests. They steer the hub through
// the game state, so most pointers they use are borrowed and last only while their scene does.
class HubTest : public ShopWorldTest {};

TEST_F(HubTest, TheStoreSwitchBuildsTheHubWithTheSamplePackAndNoMissingFrame) {
    // The log is emptied first, so the later search for "no frame" sees only what building the hub
    // wrote.
    clearLog();
    m_state->replaceToUIStore();
    tick(40);  // the fade is over
    UIStoreLayer* hub = m_state->getm_pUIStoreLayer();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getParent(), runningScene());
    EXPECT_EQ(m_state->m_nSceneId, 4);
    EXPECT_FALSE(logContains("no frame")) << logText();
    EXPECT_EQ(hub->getWeaponsTab()->getFrameName(), "an_a.png");
    EXPECT_EQ(hub->getSkillsTab()->getFrameName(), "an_b.png");
    ASSERT_NE(weapons(hub), nullptr);
    EXPECT_EQ(weapons(hub)->getParent(), hub);
    EXPECT_EQ(weapons(hub)->getZOrder(), UIStoreLayer::kTabDepth);
    // The weapons tab is the one attached at the start. The skills and hero tabs already exist but
    // have no parent, so the hub's own reference is what keeps them alive until they are shown.
    EXPECT_EQ(hub->getm_pJiNengLayer()->getParent(), nullptr);
    EXPECT_EQ(hub->getm_pChoosePlayer()->getParent(), nullptr);
    for (engine::Sprite* banner :
         {hub->getm_pDengJiSprite(), hub->getm_pTiShengSprite(), hub->getm_pGuangQuanSprite()}) {
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->isVisible());
    }
}

TEST_F(HubTest, TheCountersFollowEveryChangeWithinOneFrame) {
    m_state->setCoinsValue(1234);
    m_state->setGemsValue(56);
    UIStoreLayer* hub = showHub();
    EXPECT_EQ(hub->getCoinCounter()->getShownValue(), 1234);
    EXPECT_EQ(hub->getGemCounter()->getShownValue(), 56);
    // As a dialog over the hub pays: the next frame shows it, with no count-up.
    m_state->alterCoinsNum(-1000, false);
    // The sums to expect: 1234 - 1000 leaves 234 coins, and 56 + 44 makes 100 gems.
    m_state->alterGemsNum(44);
    tick();
    EXPECT_EQ(hub->getCoinCounter()->getShownValue(), 234);
    EXPECT_EQ(hub->getGemCounter()->getShownValue(), 100);
    // Rules out that 234 was merely a value passed on the way during a count-up.
    EXPECT_FALSE(hub->getCoinCounter()->isCounting());
}

struct ShortfallCase {
    int kind;
    int offer;  // -1: nothing opens
    int depth;
};

TEST_F(HubTest, TheShortfallRouterOpensTheCoinOrTheGemOffer) {
    // Kinds 10 and 11 are the two that open something, each with its own offer and depth. Their
    // neighbours 9 and 12 show that a kind just outside that pair opens nothing.
    const ShortfallCase cases[] = {{10, 2, 2000}, {11, 5, 20000}, {12, -1, 0}, {9, -1, 0}};
    for (const ShortfallCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The hub is shown anew for each case. If the offer of kind 10 were still attached in the
        // next pass, the check for exactly one offer would fail for kind 11.
        UIStoreLayer* hub = showHub();
        hub->showCoinsZuanShiXunZhangNotEnough(c.kind);
        const auto offers = childrenOf<towcoms>(hub);
        if (c.offer < 0) {
            EXPECT_TRUE(offers.empty());
            continue;
        }
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0]->getKind(), c.offer);
        EXPECT_EQ(offers[0]->getOwner(), hub);
        EXPECT_EQ(offers[0]->getZOrder(), c.depth);
    }
}

TEST_F(HubTest, TheShopButtonOpensTheShopDialogOverTheHub) {
    std::vector<std::pair<engine::Node*, int>> opened;
    ScreenSeams::setShopDialogOpener(
        [&opened](engine::Node* parent, int depth) { opened.emplace_back(parent, depth); });
    UIStoreLayer* hub = showHub();
    press(buttonShowing(hub, "an_shangdian.png"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, hub);
    EXPECT_EQ(opened[0].second, 100);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(HubTest, TwoStoreSwitchesInOneFrameLeaveTheLiveHubRegistered) {
    m_state->setGemsValue(99);
    m_state->replaceToUIStore();
    UIStoreLayer* first = m_state->getm_pUIStoreLayer();
    m_state->replaceToUIStore();
    UIStoreLayer* live = m_state->getm_pUIStoreLayer();
    // Compared before any tick, while both hubs still exist. After the tick the first one is gone,
    // so its pointer is not used again.
    ASSERT_NE(first, live);
    tick(40);  // the superseded hub is released at the pool drain
    // The first hub ends after the second has registered. If its end cleared the registration
    // without checking whose it was, this would read null.
    ASSERT_EQ(m_state->getm_pUIStoreLayer(), live);
    ASSERT_EQ(live->getParent(), runningScene());

    // A shortfall from a tab reaches the hub through the game state.
    UIChoosePlayer* heroes = live->getm_pChoosePlayer();
    // The handlers are called directly because the hero tab is not attached to the hub here. Its
    // shortfall can reach the hub only through the pointer in the game state, and kind 5 is what
    // the router opens for shortfall 11.
    heroes->onBtnBg2Pressed(nullptr);
    heroes->onBuyYesPressed(nullptr);
    const auto offers = childrenOf<towcoms>(live);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getKind(), 5);
}

TEST_F(HubTest, TheHubListensForOutdatedProgressWhileItLivesAndItsMessageEndsTheGame) {
    // Compares addresses and never follows the pointer, so it can also be asked about a listener
    // that has already been destroyed.
    const auto listening = [](const PlayfabHelper::PlayfabSyncListener* l) {
        const auto& all = PlayfabHelper::outdateListeners;
        return std::find(all.begin(), all.end(), l) != all.end();
    };
    UIStoreLayer* hub = showHub();
    EXPECT_TRUE(listening(hub));
    // Runs over a copy of the list: a listener that adds or removes an entry while being told
    // would otherwise invalidate the loop's iterators.
    for (PlayfabHelper::PlayfabSyncListener* l : std::vector(PlayfabHelper::outdateListeners))
        l->OnCurrentProgressOutdated();
    auto* alert = dynamic_cast<MessageAlert*>(testsupport::findByClass(hub, "MessageAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getText(), "Login from another device.");
    EXPECT_EQ(alert->getZOrder(), 100);
    // Five frames with no exit code show that the message alone does not end the game; pressing
    // its close button does, once and with code 0.
    tick(5);
    EXPECT_TRUE(exitCodes().empty());
    press(alert->getCloseButton());
    EXPECT_EQ(exitCodes(), std::vector<int>{0});

    // The conversion to the listener base is made while the hub is alive. Once the scene is
    // replaced, only this address is compared.
    const PlayfabHelper::PlayfabSyncListener* gone = hub;
    runScene(engine::Scene::create());
    tick(2);
    EXPECT_FALSE(listening(gone));
    EXPECT_EQ(m_state->getm_pUIStoreLayer(), nullptr);
}

// Claims every touch it is offered.
struct ClaimingProbe : engine::TouchDelegate {
    // Returning true claims the touch, so the count tells how many touches got as far as this
    // delegate's priority.
    bool onTouchBegan(engine::Touch*) override {
        ++claimed;
        return true;
    }
    int claimed = 0;
};

TEST_F(HubTest, TheTabTouchRegistersOnceTheEntryTransitionHasFinished) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    m_state->replaceToUIStore();
    // Three frames are enough for the hub to enter but not for the fade to end, which is the state
    // between the two checks. The forty frames below outlast the fade.
    tick(3);
    UIStoreLayer* hub = m_state->getm_pUIStoreLayer();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isRunning()) << "entered, with the fade still running";
    EXPECT_FALSE(touches->hasDelegate(hub));
    tick(40);
    EXPECT_TRUE(touches->hasDelegate(hub));
    runScene(engine::Scene::create());
    EXPECT_FALSE(touches->hasDelegate(hub)) << "gone on exit";
}

TEST_F(HubTest, TheTabsTakeTheirTouchesAfterTheButtonsAndBeforePriorityFour) {
    UIStoreLayer* hub = showHub();
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    ClaimingProbe after;
    // Placed behind the hub, this probe sees a touch only if the hub did not claim it. One count
    // after two touches therefore means the tab touch was swallowed and the one on empty ground
    // passed on.
    touches->addTargetedDelegate(&after, 4, true);
    press(hub->getSkillsTab());
    EXPECT_EQ(hub->getm_pJiNengLayer()->getParent(), hub);
    EXPECT_EQ(after.claimed, 0) << "the hub swallowed the tab touch";
    tap(600.0f, 300.0f);  // no tab there: left to others
    EXPECT_EQ(after.claimed, 1);
    // The probes are locals and the dispatcher has their address, so each is removed before it
    // goes out of scope.
    touches->removeDelegate(&after);

    ClaimingProbe before;
    // Stands at the buttons' own priority, ahead of the hub. It claims the press on the hero tab,
    // so that tab must stay unattached.
    touches->addTargetedDelegate(&before, SpriteButton::kTouchPriority, true);
    press(hub->getCharacterTab());
    EXPECT_EQ(before.claimed, 1);
    EXPECT_EQ(hub->getm_pChoosePlayer()->getParent(), nullptr) << "the buttons' priority comes first";
    touches->removeDelegate(&before);
}

TEST_F(HubTest, EachSetterHoldsItsObjectOnceAndIgnoresTheOneItHolds) {
    UIStoreLayer* hub = showHub();
    engine::Sprite* banner = hub->getm_pDengJiSprite();
    // Setting the object already held must leave the count alone: an extra retain would leak it,
    // and a release before the retain could destroy it.
    const unsigned before = banner->getReferenceCount();
    hub->setm_pDengJiSprite(banner);
    EXPECT_EQ(banner->getReferenceCount(), before);
    EXPECT_EQ(hub->getm_pDengJiSprite(), banner);

    SkillUpdateView* other = SkillUpdateView::create();
    other->retain();
    engine::Layer* old = hub->getm_pJiNengLayer();
    // The extra references keep both layers alive for the checks. The old one has no parent, so
    // without this the setter's release could destroy it before its count is read.
    old->retain();
    const unsigned oldCount = old->getReferenceCount();
    hub->setm_pJiNengLayer(other);
    EXPECT_EQ(hub->getm_pJiNengLayer(), other);
    EXPECT_EQ(old->getReferenceCount(), oldCount - 1);
    old->release();
    other->release();
}

}  // namespace
}  // namespace shoptest
