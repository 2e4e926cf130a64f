// Timing that one frame too early or too late would break: a sequence's hand-over between children,
// the time a timer or a repeat carries past its end, the depth order kept through every change, and
// the cost of taking a scene down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class TimingTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Durations on and off the frame grid: a late switch shows on a whole number of frames as on a
// fraction of one.
constexpr float kDurations[] = {1.0f / 60, 0.1f, 0.11f, 0.25f, 0.5f};

TEST_F(TimingTest, SequenceHandsOverToItsNextChildOnTheFrameTheFirstEnds) {
    for (const float first : kDurations) {
        for (const float second : {0.1f, 0.37f}) {
            node->setPosition(0, 0);
            node->runAction(Sequence::create(MoveBy::create(first, {100, 0}), MoveBy::create(second, {0, 100}),
                                             nullptr));
            for (int frame = 1; frame * testsupport::kFrame < first + second + 0.05f; ++frame) {
                tick();
                const double t = frame * static_cast<double>(testsupport::kFrame);
                const double wantX = 100.0 * std::min(1.0, t / first);
                const double wantY = 100.0 * std::clamp((t - first) / second, 0.0, 1.0);
                ASSERT_NEAR(node->getPositionX(), wantX, 0.02) << first << " then " << second << ", frame " << frame;
                ASSERT_NEAR(node->getPositionY(), wantY, 0.02) << first << " then " << second << ", frame " << frame;
                ASSERT_LE(node->getPositionX(), 100.0f) << "the first child overshot at frame " << frame;
            }
            EXPECT_EQ(node->numberOfRunningActions(), 0u);
        }
    }
}

// Over 10 s at 60 frames a second, a timer of interval I fires floor(10 / I) times only if each run
// keeps the time it overshot; dropping it turns every period into a whole number of frames.
struct PeriodCase {
    float seconds;
    int runs;
};
constexpr PeriodCase kPeriods[] = {{0.11f, 90}, {0.1f, 100}, {0.25f, 40}, {0.35f, 28}, {1.0f / 60, 600}, {0.7f, 14}};

TEST_F(TimingTest, ATimerKeepsTheTimeLeftOverWhenItFires) {
    for (const PeriodCase& c : kPeriods) {
        int runs = 0;
        node->schedule([&](float) { ++runs; }, "period", c.seconds);
        tick(600);
        node->unschedule("period");
        EXPECT_EQ(runs, c.runs) << "interval " << c.seconds;
    }
}

TEST_F(TimingTest, RepeatForeverCarriesTheLeftoverIntoItsNextLoop) {
    for (const PeriodCase& c : kPeriods) {
        int loops = 0;
        Action* repeat = node->runAction(
            RepeatForever::create(Sequence::create(DelayTime::create(c.seconds), CallFunc::create([&] { ++loops; }),
                                                   nullptr)));
        tick(600);
        EXPECT_EQ(loops, c.runs) << "loop of " << c.seconds;
        node->stopAction(repeat);
    }
    // And a moving loop stays on its track: after 10 s of 0.11 s back-and-forth, the phase matches.
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.055f, {11, 0}), MoveBy::create(0.055f, {-11, 0}), nullptr)));
    tick(600);
    const double phase = std::fmod(10.0, 0.11);  // 0.10 s into the loop: on the way back
    EXPECT_NEAR(node->getPositionX(), 11.0 - 11.0 * (phase - 0.055) / 0.055, 0.05);
}

// ---- depth order ----

struct Added {
    int z;
    int tag;
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(TimingTest, AChildAddedBetweenTheDepthsAtBothEndsIsSortedIn) {
    struct Case {
        std::vector<Added> adds;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{{0, 1}, {10, 2}, {5, 3}}, {1, 3, 2}},           // above the first, below the last
        {{{0, 1}, {10, 2}, {10, 3}, {0, 4}}, {1, 4, 2, 3}},  // equal to the first
        {{{-5, 1}, {7, 2}, {6, 3}, {8, 4}}, {1, 3, 2, 4}},
        {{{3, 1}, {3, 2}, {4, 3}}, {1, 2, 3}},  // already in order
    };
    for (const Case& c : cases) {
        // Read once the list is sorted and once only at the end: both must give the depth order.
        for (const bool readBetween : {false, true}) {
            Node* parent = Node::create();
            scene->addChild(parent);
            for (const Added& a : c.adds) {
                Node* child = Node::create();
                parent->addChild(child, a.z, a.tag);
                if (readBetween) tick();
            }
            EXPECT_EQ(tagsOf(parent), c.order) << "read between: " << readBetween;
            parent->removeFromParent();
        }
    }
}

TEST_F(TimingTest, DepthOrderHoldsThroughEveryKindOfChange) {
    // A model of the list beside the real one: random adds, removals, reorders and frames, with the
    // model sorted outright by (depth, arrival) and compared every step.
    struct Model {
        int z;
        uint64_t arrival;
        Node* node;
    };
    std::mt19937 random(testsupport::kRandomSeed);
    Node* parent = Node::create();
    scene->addChild(parent);
    std::vector<Model> model;
    uint64_t arrival = 0;
    for (int step = 0; step < 3000; ++step) {
        const int what = static_cast<int>(random() % 10);
        const int z = static_cast<int>(random() % 7) - 3;
        if (what < 4 || model.empty()) {
            Node* child = Node::create();
            parent->addChild(child, z, step);
            model.push_back({z, ++arrival, child});
        } else if (what < 6) {
            const size_t i = random() % model.size();
            parent->removeChild(model[i].node, true);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (what < 9) {
            Model& m = model[random() % model.size()];
            if (m.z != z) {
                parent->reorderChild(m.node, z);
                m.z = z;
                m.arrival = ++arrival;
            }
        } else {
            tick();
        }
        if (step % 7 == 0 || what == 9) {
            std::vector<Model> sorted = model;
            std::sort(sorted.begin(), sorted.end(), [](const Model& a, const Model& b) {
                return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
            });
            std::vector<int> want;
            for (const Model& m : sorted) want.push_back(m.node->getTag());
            ASSERT_EQ(tagsOf(parent), want) << "step " << step;
            ASSERT_EQ(parent->getChildrenCount(), model.size());
        }
    }
}

// ---- the order of targets in the action pass ----

TEST_F(TimingTest, ATargetWhoseActionsAllWentQueuesLastWithItsNextAction) {
    std::vector<std::string> journal;
    auto every = [&](const char* name) {
        return RepeatForever::create(Sequence::create(DelayTime::create(testsupport::kFrame),
                                                      CallFunc::create([&journal, name] { journal.push_back(name); }),
                                                      nullptr));
    };
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(every("a"));
    b->runAction(every("b"));
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));

    // Between frames: a's actions stop, its next one comes after b's.
    a->stopAllActions();
    a->runAction(every("a"));
    journal.clear();
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));

    // During the pass: b (queued last again) replaces a's action from its own step; a keeps its place,
    // and its new action first steps in the next frame.
    b->stopAllActions();
    b->runAction(Sequence::create(CallFunc::create([&] {
                                      journal.push_back("swap");
                                      a->stopAllActions();
                                      a->runAction(every("a"));
                                  }),
                                  DelayTime::create(1.0f), nullptr));
    journal.clear();
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "swap"}));
    journal.clear();
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    // a still steps before b: swapped inside the pass, it never left its place.
    b->runAction(every("b"));
    journal.clear();
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

// ---- taking a scene down ----

TEST_F(TimingTest, TakingDownAScenesNodesCompactsTheListsOnlyLinearly) {
    // Every node with an update, a timer and an action, as a battle's are.
    const size_t counts[] = {500, 2000};
    size_t work[2] = {};
    for (size_t k = 0; k < 2; ++k) {
        Scene* busy = Scene::create();
        for (size_t i = 0; i < counts[k]; ++i) {
            Node* n = Node::create();
            busy->addChild(n, static_cast<int>(i % 13));
            n->scheduleUpdate();
            n->schedule([](float) {}, "t", 0.5f);
            n->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
        }
        runScene(busy);
        tick(2);
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        ActionManager* actions = Director::getInstance()->getActionManager();
        const size_t before = scheduler->compactedEntries() + actions->compactedEntries();
        runScene(Scene::create());
        tick(1);
        work[k] = scheduler->compactedEntries() + actions->compactedEntries() - before;
        EXPECT_EQ(scheduler->updateCount(), 0u);
        EXPECT_EQ(scheduler->timerCount(), 0u);
        EXPECT_EQ(actions->targetCount(), 0u);
        // A handful of passes over the lists, not one per removed node.
        EXPECT_LE(work[k], 8 * 3 * counts[k]) << counts[k] << " nodes";
    }
    // Four times the nodes, about four times the work.
    EXPECT_LE(work[1], 6 * work[0] + 64);
}

}  // namespace
