// Touch dispatch: priority order, claiming, swallowing, multi-touch and the surface mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Touches are sent through the fixture's helpers or straight to the dispatcher, and the delegates
// append what reaches them to this shared journal, which SetUp clears. A began event is offered to
// delegates in priority order, and their answers decide who hears the rest of that touch.
// Registration takes a plain pointer, and many of the delegates here are locals of the test, so
// leaving the dispatcher in time is part of what is tested. The later tests use layers, which
// register themselves according to whether they are on a running scene.
std::vector<std::string> g_journal;

// A delegate with a name, a claim answer and a journal of what reached it.
class Probe : public TouchDelegate {
public:
    // The claim answer is fixed here and given to whichever touch arrives, so a test decides by
    // construction who becomes a claimant.
    Probe(std::string name, bool claims) : m_name(std::move(name)), m_claims(claims) {}
    bool onTouchBegan(Touch* touch) override {
        g_journal.push_back(m_name + " began " + std::to_string(touch->getId()));
        last = touch->getLocation();
        return m_claims;
    }
    void onTouchMoved(Touch* touch) override {
        g_journal.push_back(m_name + " moved " + std::to_string(touch->getId()));
        last = touch->getLocation();
        previous = touch->getPreviousLocation();
    }
    void onTouchEnded(Touch* touch) override {
        g_journal.push_back(m_name + " ended " + std::to_string(touch->getId()));
    }
    void onTouchCancelled(Touch* touch) override {
        g_journal.push_back(m_name + " cancelled " + std::to_string(touch->getId()));
    }
    // Written on began and moved but not on ended or cancelled, so it holds the position from the
    // latest of those two events, whichever touch sent it.
    Vec2 last;
    Vec2 previous;

private:
    std::string m_name;
    bool m_claims;
};

class TouchTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_journal.clear();
    }
    TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
};

TEST_F(TouchTest, LowerPriorityFirstAndLaterRegistrationFirstAmongEquals) {
    // All four decline, so the one touch visits the whole list even though they are registered as
    // swallowing: that flag counts only together with a claim. The order is b (-99), d (2), then c
    // before a, which share 3 and where c came later.
    Probe a("a", false), b("b", false), c("c", false), d("d", false);
    dispatcher()->addTargetedDelegate(&a, 3, true);
    dispatcher()->addTargetedDelegate(&b, -99, true);
    dispatcher()->addTargetedDelegate(&c, 3, true);
    dispatcher()->addTargetedDelegate(&d, 2, true);
    touchBegan(1, 10, 10);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"b began 1", "d began 1", "c began 1", "a began 1"}));
}

TEST_F(TouchTest, ASwallowingClaimStopsTheTouchANonSwallowingOneDoesNot) {
    Probe shares("shares", true), swallows("swallows", true), below("below", true);
    // Claims without swallowing, so the touch goes on to the next delegate and both of them follow
    // it to its end. The second claim swallows, so "below" is not even asked.
    dispatcher()->addTargetedDelegate(&shares, 0, false);
    dispatcher()->addTargetedDelegate(&swallows, 1, true);
    dispatcher()->addTargetedDelegate(&below, 2, true);
    touchBegan(1, 5, 5);
    touchMoved(1, 6, 6);
    touchEnded(1, 6, 6);
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"shares began 1", "swallows began 1", "shares moved 1",
                                        "swallows moved 1", "shares ended 1", "swallows ended 1"}));
}

TEST_F(TouchTest, OnlyClaimantsHearMovesEndsAndCancels) {
    Probe declines("declines", false), claims("claims", true);
    // Swallowing is on, but a declined touch still passes to the next delegate.
    dispatcher()->addTargetedDelegate(&declines, 0, true);
    dispatcher()->addTargetedDelegate(&claims, 1, true);
    touchBegan(4, 1, 1);
    touchMoved(4, 2, 2);
    touchCancelled(4, 2, 2);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"declines began 4", "claims began 4", "claims moved 4",
                                                   "claims cancelled 4"}));
    // A move of a touch that never began is dropped.
    g_journal.clear();
    touchMoved(9, 1, 1);
    EXPECT_TRUE(g_journal.empty());
}

TEST_F(TouchTest, MultiTouchKeepsIdsApart) {
    Probe left("left", true);
    dispatcher()->addTargetedDelegate(&left, 0, true);
    dispatcher()->touchesBegan({{1, 10, 10}, {2, 700, 10}}, TouchSpace::Design);
    // Reports one of the two touches; the other stays active, as the count of 2 shows.
    dispatcher()->touchesMoved({{2, 710, 20}}, TouchSpace::Design);
    EXPECT_EQ(dispatcher()->activeTouchCount(), 2u);
    EXPECT_EQ(left.last, (Vec2{710, 20}));
    // The previous location is touch 2's own, not the (10, 10) where touch 1 is resting.
    EXPECT_EQ(left.previous, (Vec2{700, 10}));
    dispatcher()->touchesEnded({{1, 10, 10}}, TouchSpace::Design);
    // The start stays where the touch began, although the touch has since moved to (710, 20).
    EXPECT_EQ(dispatcher()->getTouch(2)->getStartLocation(), (Vec2{700, 10}));
    // An ended touch is forgotten, so looking up its id gives null.
    EXPECT_EQ(dispatcher()->getTouch(1), nullptr);
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"left began 1", "left began 2", "left moved 2", "left ended 1"}));
}

TEST_F(TouchTest, SurfaceCoordinatesStretchOntoTheDesignScreen) {
    Director::getInstance()->setFrameSize(1600, 1200);  // another aspect ratio: exact fit stretches
    Probe p("p", true);
    dispatcher()->addTargetedDelegate(&p, 0, true);
    // Without a space argument the point is taken as surface coordinates. x is 400 * 800 / 1600 =
    // 200; y is 300 * 480 / 1200 = 120 from the top, which becomes 480 - 120 = 360 from the
    // bottom.
    dispatcher()->touchesBegan({{1, 400, 300}});  // surface: origin top-left, y down
    EXPECT_FLOAT_EQ(p.last.x, 200.0f);
    EXPECT_FLOAT_EQ(p.last.y, 360.0f);
    dispatcher()->touchesMoved({{1, 1600, 1200}});
    // The bottom right corner of the surface maps to full width and zero height.
    EXPECT_EQ(p.last, (Vec2{800, 0}));
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{800, 480}));
}

TEST_F(TouchTest, DelegateRemovedDuringDispatchIsNotCalledAgain) {
    class Remover : public TouchDelegate {
    public:
        bool onTouchBegan(Touch*) override {
            g_journal.push_back("remover");
            Director::getInstance()->getTouchDispatcher()->removeDelegate(victim);
            // Declines, so the touch would go on to the victim if it were still registered.
            return false;
        }
        TouchDelegate* victim = nullptr;
    };
    Remover remover;
    Probe victim("victim", true);
    remover.victim = &victim;
    dispatcher()->addTargetedDelegate(&victim, 1, true);
    // Registered second but asked first because of its lower priority, so the removal happens
    // while the victim's turn is still to come.
    dispatcher()->addTargetedDelegate(&remover, 0, true);
    touchBegan(1, 0, 0);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"remover"}));
    EXPECT_FALSE(dispatcher()->hasDelegate(&victim));
}

TEST_F(TouchTest, ADyingDelegateLeavesTheDispatcher) {
    {
        // The inner scope ends the probe's life without a call to removeDelegate; the count must
        // drop by destruction alone.
        Probe shortLived("gone", true);
        dispatcher()->addTargetedDelegate(&shortLived, 0, true);
        EXPECT_EQ(dispatcher()->delegateCount(), 1u);
    }
    EXPECT_EQ(dispatcher()->delegateCount(), 0u);
    touchBegan(1, 0, 0);  // nothing dangling to call
    EXPECT_TRUE(g_journal.empty());
}

// A layer that claims touches inside its box.
class Pad : public Layer {
public:
    ENGINE_CREATE_FUNC(Pad)
    bool onTouchBegan(Touch* touch) override {
        // The point is brought into the layer's own space first, so the box can start at zero
        // wherever the layer is placed.
        const Vec2 p = convertTouchToNodeSpace(touch);
        const bool inside = Rect{0, 0, getContentSize().width, getContentSize().height}.containsPoint(p);
        g_journal.push_back("pad " + std::to_string(getTag()) + (inside ? " in" : " out"));
        return inside;
    }
};

TEST_F(TouchTest, LayersRegisterWhileOnARunningScene) {
    Scene* scene = Scene::create();
    runScene(scene);
    Pad* pad = Pad::create();
    pad->setTag(1);
    pad->setContentSize({100, 100});
    pad->setPosition(200, 200);
    // Enabling touch off the scene merely records the wish; the layer registers when it joins the
    // running scene and leaves again when it is removed.
    pad->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->hasDelegate(pad));  // not on the scene yet
    scene->addChild(pad);
    EXPECT_TRUE(dispatcher()->hasDelegate(pad));
    tap(250, 250);
    tap(10, 10);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"pad 1 in", "pad 1 out"}));
    pad->removeFromParent();
    EXPECT_FALSE(dispatcher()->hasDelegate(pad));
}

TEST_F(TouchTest, ChildLayerIsAskedBeforeItsParentAtEqualPriority) {
    Scene* scene = Scene::create();
    Pad* parent = Pad::create();
    Pad* kid = Pad::create();
    parent->setTag(1);
    kid->setTag(2);
    parent->setTouchEnabled(true);
    kid->setTouchEnabled(true);
    parent->addChild(kid);
    scene->addChild(parent);
    runScene(scene);
    // The point lies outside both layers, so both decline and both are journalled; a claim by the
    // first could have kept the touch from the second.
    tap(-5, -5);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"pad 2 out", "pad 1 out"}));
}

TEST_F(TouchTest, PausedDirectorStillDispatches) {
    Probe p("p", true);
    dispatcher()->addTargetedDelegate(&p, 0, true);
    // Pausing stops scheduled updates but not input, so a tap still delivers its began and ended
    // events.
    Director::getInstance()->pause();
    tap(1, 1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"p began 1", "p ended 1"}));
}

}  // namespace
