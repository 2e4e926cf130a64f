// Actions stepped through director frames at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Runs actions on nodes in a live scene and checks position, opacity, callbacks or frame names
// after a counted number of ticks. A tick is one director frame of 1/60 s, so a duration in
// seconds times 60 gives the frame on which an action should end. Most tests stop one step or
// halfway before the end and then on the end itself, which shows both the progress and the exact
// landing. Two helper classes, one an action and one a node, record what the engine asks of them.
class ActionsTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Frames until the node has no running action, at most limit.
    int framesUntilIdle(Node* n, int limit = 1000) {
        // Counting starts at 1 because the tick comes before the check: an action that finishes in
        // its first frame gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (n->numberOfRunningActions() == 0) return i;
        }
        // An action that never ends gives -1, which matches no expected count, so the test fails
        // instead of hanging.
        return -1;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, IntervalActionEndsOnTheFrameItsDurationFills) {
    node->runAction(MoveTo::create(0.5f, {300, 60}));
    tick(29);
    EXPECT_LT(node->getPositionX(), 300.0f);
    // 0.5 s is 30 frames, so after 29 of them x should be 300 * 29 / 30 = 290.
    EXPECT_NEAR(node->getPositionX(), 300.0f * 29 / 30, 0.01f);
    tick(1);
    // Compared exactly, because the last step must land on the target itself and not just near it.
    EXPECT_EQ(node->getPosition(), (Vec2{300, 60}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, DurationsInFramesTable) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        // Expected length in frames: the duration in seconds times 60, but at least 1, as even an
        // instant or zero-length action needs a frame to run in.
        int frames;
    };
    const Case cases[] = {
        {"delay 1 s", [] { return DelayTime::create(1.0f); }, 60},
        {"instant acts in the first frame", [] { return Show::create(); }, 1},
        {"zero-length interval", [] { return DelayTime::create(0.0f); }, 1},
        {"sequence adds up",
         [] {
             // 0.25 s + 0.25 s = 0.5 s, or 30 frames, with no extra frame where one action hands
             // over to the next.
             return Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.25f, {1, 0}), nullptr);
         },
         30},
        {"spawn lasts its longest child",
         [] {
             // The 0.5 s move decides the length; the shorter delay and the instant Hide neither
             // add to it nor cut it short.
             return Spawn::create(DelayTime::create(0.1f), MoveBy::create(0.5f, {1, 0}), Hide::create(),
                                  nullptr);
         },
         30},
        {"repeat multiplies", [] { return Repeat::create(DelayTime::create(0.1f), 5); }, 30},
        {"eased keeps the length",
         [] {
             return EaseBackOut::create(MoveBy::create(0.2f, {5, 5}));
         },
         12},
        {"nested sequence in a repeat",
         [] {
             // Each round lasts 0.05 + 0.05 = 0.1 s, and Hide adds nothing, so three rounds take
             // 0.3 s, or 18 frames.
             return Repeat::create(Sequence::create(DelayTime::create(0.05f), Hide::create(),
                                                    DelayTime::create(0.05f), nullptr),
                                   3);
         },
         18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so the idle check sees only this case's action.
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make());
        EXPECT_EQ(framesUntilIdle(n), c.frames);
    }
}

TEST_F(ActionsTest, CallbacksOfASequenceRunInOrderWithTheirNode) {
    std::vector<std::string> journal;
    node->setTag(42);
    node->runAction(Sequence::create(
        CallFunc::create([&] { journal.push_back("first"); }), DelayTime::create(0.1f),
        CallFuncN::create([&](Node* n) { journal.push_back("second " + std::to_string(n->getTag())); }),
        CallFunc::create([&] { journal.push_back("third"); }), nullptr));
    tick(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    // Five frames make about 0.083 s, still short of the 0.1 s delay, so nothing more has been
    // called.
    tick(4);
    EXPECT_EQ(journal.size(), 1u);
    tick(1);  // 0.1 s: both instants right after the delay act in the same frame
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second 42", "third"}));
}

TEST_F(ActionsTest, SpawnEndsShortChildrenOnTimeAndLongOnesLater) {
    node->runAction(Spawn::create(MoveBy::create(0.25f, {30, 0}), RotateBy::create(0.5f, 60.0f), nullptr));
    // 15 frames are 0.25 s: the move is complete, while the turn is halfway to 60 degrees.
    tick(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_NEAR(node->getRotation(), 30.0f, 1e-3f);
    tick(15);
    // The finished child must keep its end value while the longer one goes on.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 60.0f);
}

TEST_F(ActionsTest, RepeatForeverRestartsWithoutDrift) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr)));
    tick(29);
    EXPECT_EQ(calls, 0);
    tick(1);
    EXPECT_EQ(calls, 1);
    // 30 + 270 frames make 300, exactly ten loops of 30. If each restart lost a little time, the
    // tenth call would come after this point.
    tick(30 * 9);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatMovesByEachTime) {
    node->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3));
    tick(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    tick(9);
    // 15 frames of 6-frame rounds are two and a half rounds, so x is 10 + 10 + 5 = 25. Each round
    // starts from where the previous one ended.
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    tick(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatTakesTheLargestSignedCount) {
    // 2147483647 is the largest 32-bit signed value, so the count must not overflow or turn
    // negative inside Repeat. The pointer can still be read after the ticks because the action is
    // far from finished and the node still runs it.
    auto* repeat = Repeat::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([] {}), nullptr), 2147483647u);
    node->runAction(repeat);
    tick(600);
    EXPECT_EQ(repeat->getCompleted(), 200u);  // 10 s of 0.05 s loops
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, EaseCurvesMeetTheirEndPoints) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float midpoint;  // eased value at t = 0.5
    };
    // At t = 0.5 the power curves give 0.5^2 = 0.25 and 0.5^(1/2), about 0.707. The exponential
    // ones give 2^-5 = 0.03125 and 1 - 0.03125 = 0.96875. Back-out is already past the target, at
    // about 1.088, and has to come back.
    const Case cases[] = {
        {"in", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.25f},
        {"out", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, std::sqrt(0.5f)},
        {"in-out", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.5f},
        {"back-out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"exponential-in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.03125f},
        {"exponential-out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.96875f},
        {"sine-in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 1.0f - std::cos(kPi / 4)},
        {"sine-out", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sin(kPi / 4)},
        {"sine-in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        // The move is 100 long and lasts 60 frames, so at frame 30 x is 100 times the eased
        // midpoint.
        n->runAction(c.wrap(MoveTo::create(1.0f, {100, 0})));
        tick(30);
        EXPECT_NEAR(n->getPositionX(), 100.0f * c.midpoint, 0.01f);
        tick(30);
        // Whatever the curve did on the way, the end must be the exact target, also for back-out,
        // which overshoots.
        EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);
    }
}

TEST_F(ActionsTest, FadesStartFromTheCurrentOpacity) {
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 100});
    scene->addChild(layer);
    layer->runAction(FadeIn::create(0.5f));
    tick(15);
    // 100 + 155 / 2 = 177.5, so the tolerance of 1 allows for rounding either way.
    EXPECT_NEAR(layer->getOpacity(), 178, 1);  // halfway from 100 to 255, not from 0
    tick(15);
    EXPECT_EQ(layer->getOpacity(), 255);
    layer->setOpacity(200);
    layer->runAction(FadeOut::create(0.5f));
    tick(15);
    // Halfway from 200 down to 0. A fade that assumed a full 255 at the start would give about
    // 128.
    EXPECT_EQ(layer->getOpacity(), 100);
    tick(15);
    EXPECT_EQ(layer->getOpacity(), 0);
    layer->runAction(FadeTo::create(0.1f, 60));
    tick(6);
    EXPECT_EQ(layer->getOpacity(), 60);
}

TEST_F(ActionsTest, TintGoesToTheColourAndPlainNodesAreLeftAlone) {
    LayerColor* layer = LayerColor::create(Color4B{0, 100, 200, 255});
    scene->addChild(layer);
    layer->runAction(TintTo::create(0.2f, 200, 100, 0));
    tick(6);
    // Each channel moves on its own: red rises 0 to 200, green stays at 100 and blue falls 200 to
    // 0, so all three meet at 100 halfway.
    EXPECT_EQ(layer->getColor(), (Color3B{100, 100, 100}));
    tick(6);
    EXPECT_EQ(layer->getColor(), (Color3B{200, 100, 0}));
    // A plain Node has no opacity or colour to change, yet both actions must still take their
    // time: 0.1 s + 0.1 s is 12 frames.
    node->runAction(Sequence::create(FadeOut::create(0.1f), TintTo::create(0.1f, 1, 2, 3), nullptr));
    EXPECT_EQ(framesUntilIdle(node), 12);
}

TEST_F(ActionsTest, ScaleRotateAndBezierEndWhereTheySay) {
    node->setScale(2.0f);
    node->setRotation(350.0f);
    // The Bezier points are two controls and then the end, all absolute, and the node starts at
    // the origin.
    node->runAction(Spawn::create(ScaleTo::create(0.5f, -1.0f, 3.0f), RotateTo::create(0.5f, 10.0f),
                                  BezierTo::create(0.5f, BezierConfig{{0, 100}, {100, 100}, {100, 0}}),
                                  nullptr));
    tick(15);
    // Halfway from 2 to -1 is 0.5, and from 2 to 3 is 2.5. A negative target scale passes through
    // zero like any other value.
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-3f);
    EXPECT_NEAR(node->getScaleY(), 2.5f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);  // the short way round, through 360
    // At t = 0.5 the four curve points weigh 1, 3, 3 and 1 eighths: x = (3 * 100 + 100) / 8 = 50
    // and y = (3 * 100 + 3 * 100) / 8 = 75.
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 75.0f, 1e-3f);
    tick(15);
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    // Taken modulo 360, so it does not matter whether the node stores 370 or 10.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
}

TEST_F(ActionsTest, ScaleByAndBezierByAreRelative) {
    node->setPosition(10, 10);
    node->setScale(2.0f);
    node->runAction(Spawn::create(ScaleBy::create(0.1f, 3.0f),
                                  BezierBy::create(0.1f, BezierConfig{{0, 10}, {10, 10}, {10, 0}}), nullptr));
    tick(6);
    // ScaleBy multiplies the current scale, 2 * 3 = 6, where ScaleTo would have set 3.
    EXPECT_FLOAT_EQ(node->getScaleX(), 6.0f);
    // The curve's end (10, 0) is an offset from the start (10, 10).
    EXPECT_EQ(node->getPosition(), (Vec2{20, 10}));
}

TEST_F(ActionsTest, ShowHidePlaceAndRemoveSelf) {
    node->runAction(Sequence::create(Hide::create(), Place::create({7, 8}), nullptr));
    // One frame is enough for both, since instants that follow each other in a sequence act in the
    // same frame.
    tick();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    node->runAction(Show::create());
    tick();
    EXPECT_TRUE(node->isVisible());
    node->retain();  // only the scene holds it otherwise
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), nullptr));
    // The 0.05 s delay is 3 frames, so after two the node must still be in the scene.
    tick(2);
    EXPECT_EQ(node->getParent(), scene);
    tick(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);  // removed with cleanup
    // Gives back the retain above; the node must not be touched after this.
    node->release();
}

TEST_F(ActionsTest, StopByTagAndActionsOfPausedNodesWait) {
    Action* move = node->runAction(MoveBy::create(1.0f, {60, 0}));
    // The tag can be set after the action has started, because the lookup happens when
    // getActionByTag or stopActionByTag is called.
    move->setTag(5);
    EXPECT_EQ(node->getActionByTag(5), move);
    tick(10);
    node->pauseSchedulerAndActions();
    tick(10);
    // 60 units in 1 s is one unit a frame. 20 frames have gone by, but the 10 spent paused do not
    // count.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resumeSchedulerAndActions();
    tick(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    tick(10);
    // Stopping leaves the node where it is, without a jump to the target at 60.
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
}

TEST_F(ActionsTest, ActionRunFromAnActionStartsNextFrame) {
    std::vector<int> frames;
    int frame = 0;
    node->runAction(CallFunc::create([&] {
        frames.push_back(frame);
        // The inner callback reads frame when it runs, not when it is made, so it records the
        // frame in which it really acted.
        node->runAction(CallFunc::create([&] { frames.push_back(frame); }));
    }));
    // The loop uses the captured variable itself, so the callbacks see the number of the tick
    // being run.
    for (frame = 1; frame <= 3; ++frame) tick();
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

// A custom interval action: records every progress value it gets.
class Recorder : public ActionInterval {
public:
    // The action is autoreleased, so the caller does not release it. The vector is only pointed to
    // and must outlive the action.
    static Recorder* create(float duration, std::vector<float>* out) {
        Recorder* r = new Recorder();
        r->initWithDuration(duration);
        r->m_out = out;
        r->autorelease();
        return r;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Progress runs from 0 to 1, so -1 for the start and -2 for the stop cannot be mistaken
        // for it.
        m_out->push_back(-1.0f);
    }
    void update(float t) override { m_out->push_back(t); }
    void stop() override {
        m_out->push_back(-2.0f);
        ActionInterval::stop();
    }

private:
    std::vector<float>* m_out = nullptr;
};

TEST_F(ActionsTest, CustomIntervalActionGetsStartProgressAndStop) {
    std::vector<float> seen;
    node->runAction(Recorder::create(0.05f, &seen));
    tick(5);
    // 0.05 s is 3 frames: start, three progress values and stop make five entries. The two extra
    // ticks show that nothing arrives after the stop.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], -1.0f);
    EXPECT_NEAR(seen[1], 1.0f / 3, 1e-4f);
    EXPECT_NEAR(seen[2], 2.0f / 3, 1e-4f);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_EQ(seen[4], -2.0f);
}

// Shows frames by name and records each request.
class FrameRecorder : public Node, public FrameDisplayProtocol {
public:
    ENGINE_CREATE_FUNC(FrameRecorder)
    bool displayFrameNamed(const std::string& name) override {
        // Each request is kept, even for the name already shown, so the list gives the exact order
        // of calls.
        shown.push_back(name);
        current = name;
        return true;
    }
    std::string displayedFrameName() const override { return current; }
    std::vector<std::string> shown;
    // A name that is not part of the animations below, so a restore to the original frame can be
    // recognised.
    std::string current = "idle";
};

TEST_F(ActionsTest, AnimateShowsEachFrameAtItsTime) {
    FrameRecorder* rec = FrameRecorder::create();
    scene->addChild(rec);
    // Three names at 0.1 s each, played twice, last 0.6 s, or 36 frames, which is what the ticks
    // of 1, 5 and 30 add up to.
    Animation* anim = Animation::create({"a", "b", "c"}, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    rec->runAction(Animate::create(anim));
    tick(1);
    EXPECT_EQ(rec->shown, (std::vector<std::string>{"a"}));
    tick(5);
    EXPECT_EQ(rec->shown, (std::vector<std::string>{"a", "b"}));  // b at 0.1 s = frame 6
    tick(30);
    // The closing "idle" is the restore: the name displayed before the start is requested again
    // once both rounds are over.
    EXPECT_EQ(rec->shown, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "idle"}));
    EXPECT_EQ(rec->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AnimateHonoursFrameDelayUnits) {
    FrameRecorder* rec = FrameRecorder::create();
    scene->addChild(rec);
    Animation* anim = Animation::create();
    // Delays are in units, so with 1/60 s a unit these names last 3 frames and 1 frame.
    anim->addFrameName("long", 3.0f);
    anim->addFrameName("short", 1.0f);
    anim->setDelayPerUnit(1.0f / 60);
    rec->runAction(Animate::create(anim));
    tick(2);
    EXPECT_EQ(rec->shown, (std::vector<std::string>{"long"}));
    tick(1);  // 3/60 s: the second frame starts
    EXPECT_EQ(rec->shown, (std::vector<std::string>{"long", "short"}));
    EXPECT_EQ(rec->current, "short");  // no restore asked
}

TEST_F(ActionsTest, AnimateOnANodeWithoutFramesIsLoggedAndHarmless) {
    // The fixture's node is a plain Node without the frame display interface, so Animate has
    // nothing to show names on. It must log that and let the frames go on.
    node->runAction(Animate::create(Animation::create({"x"}, 0.1f)));
    tick(10);
    EXPECT_TRUE(logContains("cannot show frames"));
}

TEST_F(ActionsTest, ReversesUndoTheirAction) {
    node->setPosition(50, 50);
    auto* by = MoveBy::create(0.1f, {10, -20});
    // The cast is needed because reverse returns a type that Sequence does not take directly.
    node->runAction(Sequence::create(by, static_cast<FiniteTimeAction*>(by->reverse()), nullptr));
    // 6 frames out and 6 back: the node goes from (50, 50) to (60, 30) and returns. The small
    // tolerance allows for float rounding in between.
    tick(12);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
}

}  // namespace
