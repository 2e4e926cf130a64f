// The director: the frame order, scene changes with and without the fade, pause and end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/system/Clock.h"
#include "engine/Engine.h"
#include "engine/system/MainThread.h"
#include "engine/system/Random.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts its updates and its life; the tag names it.
class Stage : public Scene {
public:
    ENGINE_CREATE_FUNC(Stage)
    static int live;
    Stage() { ++live; }
    ~Stage() override { --live; }
    // The update is scheduled before the scene runs, yet it counts nothing until the scene has
    // entered: a scene that is created but never entered ends with updates at 0.
    bool init() override {
        if (!Scene::init()) return false;
        scheduleUpdate();
        return true;
    }
    void update(float) override { ++updates; }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++transitionsFinished;
    }
    int updates = 0;
    int transitionsFinished = 0;
};
int Stage::live = 0;

class DirectorTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The count is static and outlives a test, so it starts from zero here and each test can
        // compare it with an absolute number.
        Stage::live = 0;
    }
    // Asked for afresh on each call, since the purge test destroys the instance and a stored
    // pointer would then dangle.
    Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, FrameRunsUpdatesThenActionsThenPostedCallbacksThenDrains) {
    std::vector<std::string> journal;
    // A local class cannot use the test's local variables, so the journal is handed over as a
    // pointer before the first update.
    class Step : public Node {
    public:
        ENGINE_CREATE_FUNC(Step)
        void update(float) override { journal->push_back("update"); }
        std::vector<std::string>* journal = nullptr;
    };
    Stage* stage = Stage::create();
    runScene(stage);
    Step* step = Step::create();
    step->journal = &journal;
    stage->addChild(step);
    step->scheduleUpdate();
    step->runAction(CallFunc::create([&] { journal.push_back("action"); }));
    MainThread::post([&] { journal.push_back("posted"); });
    // Something dropped during the frame is alive during the posted callbacks and gone after.
    Node* dropped = Node::create();
    // The retain and release cancel out, so the test itself holds no reference to the node when
    // the frame begins.
    dropped->retain();
    stage->addChild(dropped);
    dropped->release();
    // The removal happens in the action step. The second posted callback then sees a null parent
    // and can still read the node, which shows that the drain comes after the callbacks.
    step->runAction(CallFunc::create([&] { dropped->removeFromParent(); }));
    MainThread::post([&] { journal.push_back(dropped->getParent() == nullptr ? "dropped alive" : "?"); });
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "action", "posted", "dropped alive"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, RunWithSceneTakesEffectInTheNextFrame) {
    Stage* stage = Stage::create();
    // This only queues the scene; nothing is running until a frame has begun.
    director()->runWithScene(stage);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    tick();
    EXPECT_EQ(director()->getRunningScene(), stage);
    EXPECT_TRUE(stage->isRunning());
    EXPECT_EQ(stage->updates, 1);  // entered before the scheduler ran
    EXPECT_EQ(stage->transitionsFinished, 1);
}

TEST_F(DirectorTest, PlainReplaceSwapsAtTheStartOfTheNextFrame) {
    Stage* first = Stage::create();
    runScene(first);
    Stage* second = Stage::create();
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);
    tick();
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(Stage::live, 1);  // the old one went at the drain
    // One update within the same frame as the swap: the new scene had entered before the scheduler
    // ran.
    EXPECT_EQ(second->updates, 1);
}

TEST_F(DirectorTest, FadeKeepsTheOldSceneRunningUntilItEnds) {
    Stage* first = Stage::create();
    runScene(first);
    first->retain();  // to read it after the director lets go
    // Only the difference is checked, so updates that runScene may have caused do not matter.
    const int before = first->updates;
    Stage* second = Stage::create();
    director()->replaceScene(TransitionFade::create(0.4f, second));
    tick();
    // While the fade lasts, the transition itself is the running scene and not either of the two
    // it joins.
    auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_TRUE(second->isRunning());  // the new scene enters when the fade starts
    EXPECT_EQ(second->transitionsFinished, 0);
    tick(11);  // 12 frames = 0.2 s: the cover is solid
    EXPECT_EQ(fade->getCoverOpacity(), 255);
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(first->updates - before, 12);
    // This makes 23 frames in all, the last one before the end, so the fade must still be in
    // place.
    tick(11);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_TRUE(first->isRunning());
    tick(1);  // frame 24 = 0.4 s
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(second->transitionsFinished, 1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->updates - before, 24);     // it ran through the last frame of the fade
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only ours is left
    first->release();
    // Our release was the last reference to the old scene, so it is deleted on the spot without
    // another drain.
    EXPECT_EQ(Stage::live, 1);
}

TEST_F(DirectorTest, TouchesWaitUntilTheFadeIsOver) {
    class Tapper : public Layer {
    public:
        ENGINE_CREATE_FUNC(Tapper)
        bool onTouchBegan(Touch*) override {
            ++taps;
            return true;
        }
        int taps = 0;
    };
    Stage* first = Stage::create();
    runScene(first);
    Stage* second = Stage::create();
    Tapper* tapper = Tapper::create();
    tapper->setTouchEnabled(true);
    second->addChild(tapper);
    // At 60 frames a second 0.1 s is 6 frames. The first tick starts the fade and the later six
    // make 7, one past its end.
    director()->replaceScene(TransitionFade::create(0.1f, second));
    tick();
    // The new scene has already entered at this point, so it is the running fade that holds the
    // touch back and not a scene that is still asleep.
    tap(100, 100);
    EXPECT_EQ(tapper->taps, 0);
    tick(6);
    tap(100, 100);
    EXPECT_EQ(tapper->taps, 1);
}

TEST_F(DirectorTest, SecondReplaceInOneFrameSupersedesTheFirst) {
    Stage* first = Stage::create();
    runScene(first);
    Stage* loser = Stage::create();
    Stage* winner = Stage::create();
    // Keeps the losing scene readable after the drain has paid off the other references.
    loser->retain();
    director()->replaceScene(loser);
    director()->replaceScene(TransitionFade::create(0.1f, winner));
    // The superseded scene keeps the director's reference as a pending pool release (ours, the
    // creation's and the director's: three, two of them due at the drain).
    EXPECT_EQ(loser->getReferenceCount(), 3u);
    EXPECT_EQ(AutoreleasePool::instance().count(loser), 2u);
    tick();
    // Three references less the two releases due in the pool leave the test's own.
    EXPECT_EQ(loser->getReferenceCount(), 1u);
    EXPECT_FALSE(loser->isRunning());
    // It was never entered, so the update scheduled in its init never fired.
    EXPECT_EQ(loser->updates, 0);
    loser->release();
    tick(6);
    EXPECT_EQ(director()->getRunningScene(), winner);
    EXPECT_EQ(Stage::live, 1);
}

TEST_F(DirectorTest, ReplaceDuringAFadeEndsThatFadeFirst) {
    Stage* first = Stage::create();
    runScene(first);
    Stage* second = Stage::create();
    // The fade would last 60 frames and is cut short after 3.
    director()->replaceScene(TransitionFade::create(1.0f, second));
    tick(3);
    Stage* third = Stage::create();
    director()->replaceScene(third);
    tick();
    EXPECT_EQ(director()->getRunningScene(), third);
    // A single frame ends the fade, swaps in the third scene and frees both earlier ones at its
    // drain.
    EXPECT_EQ(Stage::live, 1);
}

TEST_F(DirectorTest, PausedDirectorStepsNoActionsButResumesWhereItStopped) {
    Stage* stage = Stage::create();
    runScene(stage);
    Node* n = Node::create();
    stage->addChild(n);
    // 60 units in a second is 1 unit a frame: 10 after ten frames, still 10 after twenty paused
    // ones, and 20 after ten more. Had the paused time counted, the last value would be 40.
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    tick(10);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    tick(20);
    EXPECT_NEAR(n->getPositionX(), 10.0f, 1e-3f);
    director()->resume();
    tick(10);
    EXPECT_NEAR(n->getPositionX(), 20.0f, 1e-3f);
}

TEST_F(DirectorTest, EndTakesTheSceneDownAndStopsFrames) {
    Stage* stage = Stage::create();
    runScene(stage);
    director()->end();
    // The flag is set at once, but the scene is taken down in the next frame.
    EXPECT_TRUE(director()->hasEnded());
    tick();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(Stage::live, 0);
    // Read after the frame that handled the end, so that the frame itself is not taken for a later
    // one.
    const uint64_t frames = director()->getTotalFrames();
    tick(5);
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

TEST_F(DirectorTest, PurgeLeavesAFreshDirector) {
    Stage* stage = Stage::create();
    runScene(stage);
    // An endless action on the scene must not keep it alive through the purge.
    stage->runAction(RepeatForever::create(DelayTime::create(1.0f)));
    Director::purgeDirector();
    EXPECT_EQ(Stage::live, 0);
    // Must be checked before director() is called again, because getInstance makes a new instance
    // while existingInstance does not.
    EXPECT_EQ(Director::existingInstance(), nullptr);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

TEST_F(DirectorTest, ExitProcessReachesTheTestHook) {
    // Under the test hook the call returns and its code is recorded; the process goes on.
    exitProcess(3);
    EXPECT_EQ(exitCodes(), (std::vector<int>{3}));
}

TEST_F(DirectorTest, ResetHooksRunBetweenTests) {
    static int resets = 0;
    static bool registered = false;
    // Hooks stay registered after the test, so a repeated run in the same process must not add a
    // second one, or each reset would count twice. The counter is static for the same reason: the
    // hook outlives this function.
    if (!registered) {
        registered = true;
        testsupport::addResetHook([] { ++resets; });
    }
    const int before = resets;
    testsupport::resetWorld();
    EXPECT_EQ(resets, before + 1);
}

TEST_F(DirectorTest, TheWorldStartsFixed) {
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::unixTime(), testsupport::kFixedUnixTime);
    Random::seed(testsupport::kRandomSeed);
    const int first = Random::next();
    // Seeding again with the same value must restart the sequence, so the first number comes out
    // equal.
    Random::seed(testsupport::kRandomSeed);
    EXPECT_EQ(Random::next(), first);
    // The trailing slash lets a file name be appended directly.
    EXPECT_EQ(writableDir().back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(writableDir()));
}

}  // namespace
