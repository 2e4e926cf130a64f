// The scheduler: the order inside a frame, timer timing, pausing and changes during the pass; and
// how it and the action manager keep track of their targets: entries that nodes point at, action
// lists that grow past what they hold inline, targets that are not nodes, targets that die before
// their actions, and nodes that outlive a director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Frames are driven by tick, and the updates, timers and actions under test append a line to this
// shared journal as they run, so comparing it whole checks order and number of calls together. The
// fixture clears it and runs a new scene before a test body starts; a test that looks at a later
// stretch clears it again itself. Nodes from named() sit on that running scene and are stepped
// from the next tick, while the tests about skipped or outliving targets build theirs off the
// scene and hold them with retain. Where the journal can't show bookkeeping, the counts kept by
// the scheduler and the action manager are compared instead.
std::vector<std::string> g_journal;

class Named : public Node {
public:
    ENGINE_CREATE_FUNC(Named)
    void update(float) override { g_journal.push_back("update " + name); }
    void onTimer(float) { g_journal.push_back("timer " + name); }
    // Empty until set: named() fills it in, and a test that calls Named::create directly has to do
    // so itself before the first journal line.
    std::string name;
};

// Notes its name each time it is stepped, so the order of a target's actions shows.
class Noting : public ActionInterval {
public:
    // The action is returned autoreleased, so a caller that wants it beyond the run on its target
    // must retain it, as the test with a dead target does.
    static Noting* create(const std::string& name, float duration) {
        auto* a = new Noting();
        a->initWithDuration(duration);
        a->m_name = name;
        a->autorelease();
        return a;
    }
    void update(float) override { g_journal.push_back(m_name); }

private:
    std::string m_name;
};

// Not a node: scheduled through a callback.
class Plain : public Ref {
public:
    static Plain* create() {
        auto* p = new Plain();
        p->autorelease();
        return p;
    }
};

class SchedulerTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // The base sets up the world first, because the lines below already create a scene and run
        // it there.
        WorldTest::SetUp();
        g_journal.clear();
        scene = Scene::create();
        runScene(scene);
    }
    // The scene owns the returned node; the pointer is good for as long as the node stays a child.
    Named* named(const std::string& name) {
        Named* n = Named::create();
        n->name = name;
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, UpdatesByPriorityThenOrderThenTimers) {
    Named* a = named("a");
    Named* b = named("b");
    Named* c = named("c");
    Named* d = named("d");
    // Scheduled first and on the node whose update runs last, so neither call order nor priority
    // could put this timer at the end by chance. Updates go c (-5), then b and d at the default in
    // the order they were scheduled, then a (5).
    a->schedule(ENGINE_SCHEDULE_SELECTOR(Named::onTimer));  // timers come after every update
    a->scheduleUpdateWithPriority(5);
    b->scheduleUpdate();
    c->scheduleUpdateWithPriority(-5);
    d->scheduleUpdate();
    tick();
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"update c", "update b", "update d", "update a", "timer a"}));
}

TEST_F(SchedulerTest, TimerIntervalFiresOnTheExpectedFrames) {
    Node* n = named("n");
    std::vector<uint64_t> frames;
    std::vector<float> passed;
    n->schedule(
        [&](float dt) {
            frames.push_back(Director::getInstance()->getTotalFrames());
            passed.push_back(dt);
        },
        "half", 0.5f);
    // Taken just before ticking, so frames that ran during set-up don't shift the differences
    // below.
    const uint64_t start = Director::getInstance()->getTotalFrames();
    tick(90);
    // An assertion that stops the test, since the lines below index three entries: 90 frames at 30
    // frames per half second give 3 runs.
    ASSERT_EQ(frames.size(), 3u);
    // Frame numbers count frames finished before the call: the 30th frame has start + 29 behind it.
    EXPECT_EQ(frames[0] - start, 29u);
    EXPECT_EQ(frames[1] - start, 59u);
    EXPECT_EQ(frames[2] - start, 89u);
    // The callback receives the time gathered since its last run, 30 frames of 1/60 s, and not the
    // length of the frame it fires in.
    EXPECT_NEAR(passed[0], 0.5f, 1e-4f);
}

TEST_F(SchedulerTest, RepeatCountsRunsAfterTheFirstAndDelayWaits) {
    Node* n = named("n");
    std::vector<int> frames;
    int frame = 0;
    n->schedule([&](float) { frames.push_back(frame); }, "r", 0.1f, 2, 0.25f);
    // The callback captures this loop's counter by reference, so it records the number of the
    // frame being ticked. Going on to 60 leaves room for a fourth run, due at frame 33, to show up
    // if the count were off.
    for (frame = 1; frame <= 60; ++frame) tick();
    // First run at the delay (frame 15), then every 0.1 s (6 frames), three runs in all.
    EXPECT_EQ(frames, (std::vector<int>{15, 21, 27}));
    EXPECT_FALSE(n->isScheduled("r"));
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAfterTheDelay) {
    Named* n = named("once");
    n->scheduleOnce(ENGINE_SCHEDULE_SELECTOR(Named::onTimer), 0.05f);
    // Two frames make about 0.033 s, short of the 0.05 s delay; the third reaches it.
    tick(2);
    EXPECT_TRUE(g_journal.empty());
    tick(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timer once"}));
    tick(10);
    EXPECT_EQ(g_journal.size(), 1u);
    EXPECT_FALSE(n->isScheduled(ENGINE_SCHEDULE_SELECTOR(Named::onTimer)));
}

TEST_F(SchedulerTest, ZeroIntervalRunsEveryFrame) {
    Named* n = named("z");
    n->schedule(ENGINE_SCHEDULE_SELECTOR(Named::onTimer), 0.0f);
    tick(4);
    EXPECT_EQ(g_journal.size(), 4u);
    n->unschedule(ENGINE_SCHEDULE_SELECTOR(Named::onTimer));
    tick(2);
    EXPECT_EQ(g_journal.size(), 4u);
}

TEST_F(SchedulerTest, NotRunningAndPausedTargetsAreSkippedAndTheirTimeStands) {
    Named* n = Named::create();  // not on the scene
    n->name = "off";
    // No parent owns the node yet, so without this reference the autorelease drain during a tick
    // would free it.
    n->retain();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, "k", 0.1f);
    n->scheduleUpdate();
    // Long enough for 0.1 s to pass three times over, so a timer that ran off the scene would be
    // noticed.
    tick(20);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(g_journal.empty());
    scene->addChild(n);
    // Comes before the next tick, so the node has not been stepped between joining the scene and
    // being paused.
    n->pauseSchedulerAndActions();
    tick(20);
    EXPECT_EQ(runs, 0);
    n->resumeSchedulerAndActions();
    tick(5);
    EXPECT_EQ(runs, 0);  // nothing was counted while skipped: 5 frames < 0.1 s
    // The sixth counted frame completes 0.1 s. Had the 40 skipped frames been added up, the timer
    // would have fired on the first tick after resuming.
    tick(1);
    EXPECT_EQ(runs, 1);
    n->release();
}

TEST_F(SchedulerTest, UnscheduleDuringThePassTakesEffectAtOnce) {
    Named* a = named("a");
    Named* b = named("b");
    // a's update unschedules b, which comes later in the same pass.
    class Killer : public Node {
    public:
        ENGINE_CREATE_FUNC(Killer)
        void update(float) override {
            victim->unscheduleUpdate();
            g_journal.push_back("killer");
        }
        Node* victim = nullptr;
    };
    Killer* k = Killer::create();
    k->victim = b;
    scene->addChild(k);
    // Added to the scene last and scheduled ahead of the others by priority alone. b is still
    // waiting in the pass when its update is withdrawn, so its absence from the journal shows that
    // the pass respects removals made while it runs.
    k->scheduleUpdateWithPriority(-1);
    a->scheduleUpdate();
    b->scheduleUpdate();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"killer", "update a"}));
}

TEST_F(SchedulerTest, ScheduledDuringThePassStartsNextFrame) {
    Named* late = named("late");
    Node* n = named("n");
    // Zero interval with zero repeats gives a single run in the first frame, which is why "timer"
    // does not appear a second time after the next tick.
    n->schedule(
        [&](float) {
            late->scheduleUpdate();
            g_journal.push_back("timer");
        },
        "starter", 0.0f, 0);
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timer"}));
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"timer", "update late"}));
}

TEST_F(SchedulerTest, RescheduleOnlyChangesTheInterval) {
    Node* n = named("n");
    int runs = 0;
    n->schedule([&](float) { ++runs; }, "k", 1.0f);
    tick(30);
    n->schedule([&](float) { runs += 100; }, "k", 0.25f);  // same key: callback kept, interval changed
    // By now 31 frames, about 0.517 s, have been counted, and the shorter interval is already
    // exceeded, so the timer fires at once. A result of 1 shows three things: the elapsed time was
    // kept, the first callback ran (the second would add 100), and two intervals' worth of time
    // still gave one run.
    tick(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, PausedDirectorRunsNoUpdates) {
    Named* n = named("n");
    n->scheduleUpdate();
    Director::getInstance()->pause();
    tick(3);
    EXPECT_TRUE(g_journal.empty());
    Director::getInstance()->resume();
    tick(1);
    // One update for the one frame after resuming; the three paused frames are not made up.
    EXPECT_EQ(g_journal.size(), 1u);
}

TEST_F(SchedulerTest, ANewPriorityMovesTheUpdateAndKeepsItSingle) {
    Named* a = named("a");
    Named* b = named("b");
    Named* c = named("c");
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->scheduleUpdate();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update a", "update b", "update c"}));
    g_journal.clear();
    a->scheduleUpdate();  // the same priority again changes nothing, not even the place among equals
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update a", "update b", "update c"}));
    g_journal.clear();
    // c moves ahead of b and a behind it, while b keeps its place in the middle without being
    // touched.
    c->scheduleUpdateWithPriority(-1);
    a->scheduleUpdateWithPriority(1);
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update c", "update b", "update a"}));
    // Five further schedule calls would not matter here: a node has one update entry, so changing
    // priority moves it and the count stays at one per node.
    EXPECT_EQ(Director::getInstance()->getScheduler()->updateCount(), 3u);
    c->unscheduleUpdate();
    g_journal.clear();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update b", "update a"}));
    EXPECT_FALSE(c->isUpdateScheduled());
    EXPECT_TRUE(a->isUpdateScheduled());
}

TEST_F(SchedulerTest, TargetsThatAreNotNodesRunAmongTheNodesAndPause) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Plain* plain = Plain::create();
    // Nothing else owns this object, so the test must hold it across the ticks.
    plain->retain();
    Named* node = named("node");
    scheduler->scheduleUpdate(plain, 0, [](float) { g_journal.push_back("plain"); });
    node->scheduleUpdate();
    EXPECT_TRUE(scheduler->isUpdateScheduled(plain));
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"plain", "update node"}));
    scheduler->pauseTarget(plain);
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"plain", "update node", "update node"}));
    // Resumed before it is unscheduled, so its silence in the last tick comes from the removal and
    // not from a pause still in force.
    scheduler->resumeTarget(plain);
    scheduler->unscheduleUpdate(plain);
    EXPECT_FALSE(scheduler->isUpdateScheduled(plain));
    EXPECT_EQ(scheduler->updateCount(), 1u);
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"plain", "update node", "update node", "update node"}));
    plain->release();
}

TEST_F(SchedulerTest, ManyActionsOnOneTargetKeepTheirOrderThroughRemovals) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<Action*> actions;
    for (int i = 0; i < 6; ++i) {
        // The list keeps borrowed pointers; they are used below only while their action is still
        // running on the node.
        actions.push_back(node->runAction(Noting::create("a" + std::to_string(i), 10.0f)));
    }
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "a5"}));
    node->stopAction(actions[1]);
    node->stopAction(actions[4]);
    // Index 3 is still running at this point, so it can be removed by tag where 1 and 4 went by
    // pointer. That leaves a0, a2 and a5, with the gaps closed and the order kept.
    actions[3]->setTag(7);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    g_journal.clear();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a0", "a2", "a5"}));
    // A new action goes to the end and does not fill a place left by a removed one.
    node->runAction(Noting::create("b", 10.0f));
    g_journal.clear();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a0", "a2", "a5", "b"}));
}

TEST_F(SchedulerTest, StoppingAnActionWhoseTargetIsGoneIsHarmless) {
    Node* gone = Node::create();
    scene->addChild(gone);
    Action* kept = gone->runAction(Noting::create("kept", 10.0f));
    // Keeps the action alive after its target goes. Once the node is freed, this is the one
    // reference left, which the count of 1 below confirms.
    kept->retain();
    gone->removeFromParent();
    tick();  // the drain frees the node
    Node* other = Node::create();
    scene->addChild(other);
    Action* running = other->runAction(Noting::create("other", 10.0f));
    // Asks a different node to stop an action it does not run; the action it does run must be left
    // alone.
    other->stopAction(kept);
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
    EXPECT_EQ(other->getActionByTag(kActionTagInvalid), running);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // Run again elsewhere, it is found through its new target.
    other->runAction(kept);
    EXPECT_EQ(other->numberOfRunningActions(), 2u);
    other->stopAction(kept);
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
    kept->release();
}

TEST_F(SchedulerTest, ANodeThatOutlivesTheDirectorStartsAfreshUnderTheNext) {
    // Off the scene, so taking the scene down does not clean it up: the director's end must let go.
    Named* survivor = Named::create();
    survivor->name = "survivor";
    survivor->retain();
    survivor->scheduleUpdate();
    survivor->runAction(Noting::create("act", 10.0f));
    tick();
    EXPECT_TRUE(survivor->isUpdateScheduled());
    EXPECT_EQ(survivor->numberOfRunningActions(), 1u);
    Director::purgeDirector();

    // The node is still alive and must answer from its own state that nothing is scheduled,
    // although the scheduler and action manager it was registered with are gone.
    EXPECT_FALSE(survivor->isUpdateScheduled());
    EXPECT_EQ(survivor->numberOfRunningActions(), 0u);
    Scene* next = Scene::create();
    Director::getInstance()->runWithScene(next);
    // Gets the new scene running before the node joins it.
    tick();
    next->addChild(survivor);
    survivor->scheduleUpdate();
    survivor->runAction(Noting::create("again", 10.0f));
    g_journal.clear();
    tick();
    // Also shows that "act", started under the earlier director, did not carry over: it had most
    // of its 10 s left and would have been journalled here.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update survivor", "again"}));
    survivor->removeFromParent();
    survivor->release();
}

TEST_F(SchedulerTest, ASceneTakenDownLeavesNothingScheduledOrRunning) {
    for (int i = 0; i < 300; ++i) {
        Named* n = named("n");
        n->scheduleUpdate();
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {1, 0}),
                                                            MoveBy::create(0.5f, {-1, 0}), nullptr)));
        // A hundred of the nodes get a second action, yet the target count below stays at 300
        // because it counts targets and not actions.
        if (i % 3 == 0) n->runAction(Noting::create("x", 10.0f));
    }
    tick(2);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    ActionManager* actions = Director::getInstance()->getActionManager();
    EXPECT_EQ(scheduler->updateCount(), 300u);
    EXPECT_EQ(actions->targetCount(), 300u);
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(next);
    // The replacement takes effect during this frame, so the counts are read after it.
    tick();
    EXPECT_EQ(scheduler->updateCount(), 0u);
    EXPECT_EQ(actions->targetCount(), 0u);
    // The next scene's nodes start from empty lists.
    g_journal.clear();
    // Built by hand because named() would add it to the scene that has just been replaced.
    Named* fresh = Named::create();
    fresh->name = "fresh";
    next->addChild(fresh);
    fresh->scheduleUpdate();
    tick();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"update fresh"}));
}

}  // namespace
