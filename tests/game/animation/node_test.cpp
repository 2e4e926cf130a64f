// The animation node: building from the cache, module placement, playback and its callbacks.
#include <cmath>

#include "AnimationTestSupport.h"
#include "animation/RemoveSelfAndClean.h"
#include "engine/draw/SpriteBatchNode.h"

namespace animtest {
namespace {

// Drives animation nodes through fixed time steps and checks which frame they show and what their
// handler hears. A test typically gets a node from worked(), starts a clip with runAnimation,
// advances time with tick and reads the node or the recorded events. A plain tick is 1/60 s and a
// duration unit is 0.1 s by default, so expected frames follow from counting updates. The comma
// expression exists to register the cache cleanup during static initialisation; within it the
// animation cache is purged before the sprite frame cache is destroyed.
const bool kResetHooked = (testsupport::addResetHook([] {
                               MigAnimationCache::purgeAll();
                               engine::SpriteFrameCache::destroyInstance();
                           }),
                           true);

using NodeTest = AnimationTest;

// Reads the draw node's current children, so the result is a snapshot in child order that goes
// stale at the next frame change. Children that are not sprites are left out, and the pointers
// carry no ownership.
std::vector<engine::Sprite*> shownModules(const MigSpriteNode* node) {
    std::vector<engine::Sprite*> out;
    for (engine::Node* child : node->getDrawNode()->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) out.push_back(s);
    return out;
}

// Positions are centres with y pointing down in the file and up in the engine. Unrotated, the
// centre is (4 + 20/2, -(6 + 10/2)) = (14, -11). A quarter turn draws the frame 10 wide and 20
// high, so it becomes (4 + 5, -(6 + 10)) = (9, -16). Flips only negate a scale and leave the
// centre alone.
TEST_F(NodeTest, ModulesArePlacedForEachRotationAndFlip) {
    MigSpriteNode* node = worked("modules");
    ASSERT_NE(node->getCurrentFrame(), nullptr);
    const auto& sprites = node->getCurrentFrame()->getModuleSprites();
    ASSERT_EQ(sprites.size(), 6u);
    // A 20 x 10 frame at x 4, y 6: the module's (x, y) is the top-left corner of what it draws.
    struct Expect {
        float x, y, rotation, scaleX, scaleY;
    } expected[] = {
        {14, -11, 0, 1, 1},  {9, -16, 90, 1, 1},  {14, -11, 180, 1, 1},
        {9, -16, 270, 1, 1}, {14, -11, 0, -1, 1}, {14, -11, 0, 1, -1},
    };
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Sprite* s = sprites[i];
        EXPECT_FLOAT_EQ(s->getPositionX(), expected[i].x);
        EXPECT_FLOAT_EQ(s->getPositionY(), expected[i].y);
        EXPECT_FLOAT_EQ(s->getRotation(), expected[i].rotation);
        EXPECT_FLOAT_EQ(s->getScaleX(), expected[i].scaleX);
        EXPECT_FLOAT_EQ(s->getScaleY(), expected[i].scaleY);
        EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(s->getFrameName(), "worked_wide.png");
    }
    // Shown through the batch node, in drawing order.
    ASSERT_NE(dynamic_cast<engine::SpriteBatchNode*>(node->getDrawNode()), nullptr);
    EXPECT_EQ(shownModules(node).size(), 6u);
    // Index 1 is the module turned by 90 degrees; matching pointers show that the draw node holds
    // the frame's own sprites, not copies.
    EXPECT_EQ(shownModules(node)[1], sprites[1]);
}

// A missing sheet frame costs only its own module: the rest of the animation frame is still built,
// and the log names what was absent.
TEST_F(NodeTest, ModuleWithAFrameMissingFromTheSheetIsSkipped) {
    MigSpriteNode* node = worked("missing");
    ASSERT_NE(node->getCurrentFrame(), nullptr);
    ASSERT_EQ(node->getCurrentFrame()->getModuleSprites().size(), 1u);
    EXPECT_EQ(node->getCurrentFrame()->getModuleSprites()[0]->getFrameName(), "worked_small.png");
    EXPECT_TRUE(logContains("worked_absent.png"));
}

TEST_F(NodeTest, NodeTakesNamesAndDefaultClipFromTheFile) {
    MigSpriteNode* node = worked("timing");
    EXPECT_EQ(node->getName(), "worked");
    EXPECT_EQ(node->getXmlName(), "anim/worked.dat");
    EXPECT_EQ(node->getPlistName(), "anim/worked.plist");
    EXPECT_EQ(node->getTextureName(), "anim/worked.png");
    EXPECT_EQ(node->getSpriteCount(), 8);
    EXPECT_EQ(node->getDefaultSprite()->getName(), "timing");
    EXPECT_EQ(node->getCurrentSprite()->getName(), "timing");
    EXPECT_EQ(node->indexOfCurrentSprite(), 2);
    // With eight clips the valid indexes are 0 to 7, so these two probe just past either end and
    // expect null rather than a clamped clip.
    EXPECT_EQ(node->getSpriteChildByIndex(8), nullptr);
    EXPECT_EQ(node->getSpriteChildByIndex(-1), nullptr);
    EXPECT_EQ(node->indexOfSprite(nullptr), -1);
    // An unknown default falls back to the first clip.
    MigSpriteNode* other = worked("no such clip");
    EXPECT_EQ(other->getDefaultSprite()->getName(), "modules");
    // Unknown endings load nothing.
    MigSpriteNode* none = MigSpriteNode::create("worked.bin", "worked.plist", "anim/", true, "", 0.1f);
    EXPECT_EQ(none->getSpriteCount(), 0);
    // This name has the letters of a known ending but no dot or stem, and is shorter than ".dat",
    // so it covers the short-name edge of the ending check.
    MigSpriteNode* tiny = MigSpriteNode::create("dat", "worked.plist", "anim/", true, "", 0.1f);
    EXPECT_EQ(tiny->getSpriteCount(), 0);
}

TEST_F(NodeTest, NamesOutliveAPurgedCache) {
    MigSpriteNode* node = worked();
    // The extra reference keeps the node alive whatever the purge lets go of; it is paired with
    // the release at the end of the test.
    node->retain();
    MigAnimationCache::getShared()->removeAllCache();
    MigAnimationCache::purgeAll();
    EXPECT_EQ(node->getName(), "worked");
    EXPECT_EQ(node->getXmlName(), "anim/worked.dat");
    EXPECT_EQ(node->getPlistName(), "anim/worked.plist");
    EXPECT_EQ(node->getTextureName(), "anim/worked.png");
    // Starting a clip and ticking after the purge shows that playback, like the names, does not
    // depend on the cache still holding the file.
    EXPECT_TRUE(node->runAnimation("timing", 1, false));
    tick(3);
    node->release();
}

TEST_F(NodeTest, FrameStartTableAndElapsedTimePlayback) {
    MigSpriteNode* node = worked("idle");
    ASSERT_TRUE(node->runAnimation("timing", 0, true));
    const MigSprite* clip = node->getCurrentSprite();
    // The table is a running sum of the durations 2, 1 and 3, with one entry more than there are
    // frames. The last entry, 6, is the clip's total in units, which at 0.1 s gives the 0.6 s
    // checked next.
    EXPECT_EQ(clip->getFrameStartTable(), (std::vector<int64_t>{0, 2, 3, 6}));
    EXPECT_NEAR(node->getClipLength(), 0.6f, 1e-6);
    // Frames of durations 2, 1 and 3 at 0.1 s per unit: at 0.25 s the second frame shows.
    tick(15);
    EXPECT_EQ(node->getCurrentFrame(), clip->getFrame(1));
    tick(6);  // 0.35 s
    EXPECT_EQ(node->getCurrentFrame(), clip->getFrame(2));
    tick(15);  // 0.6 s and on: the next loop starts with the first frame
    // 36 updates land exactly on the 0.6 s boundary, where float rounding could go either way; one
    // more update puts the clip clearly inside its second loop.
    tick(1);
    EXPECT_EQ(node->getCurrentFrame(), clip->getFrame(0));
    EXPECT_EQ(node->getExcutedLoopCount(), 1u);
}

TEST_F(NodeTest, DelayPerUnitSetLaterChangesTheClipLength) {
    MigSpriteNode* node = worked("timing");
    // The length is 6 units times the current delay, 6 * 0.5 = 3.0 s, so a change takes effect
    // without starting the clip again.
    node->setDelayPerUnit(0.5f);
    EXPECT_FLOAT_EQ(node->getClipLength(), 3.0f);
}

// One row of the loop table. A loop count of 0 means endless, and executedAfter is compared only
// for counted clips that hold their last frame, so its value in the other rows has no effect.
struct LoopCase {
    const char* what;
    uint32_t loops;
    bool back;
    int frames;
    const char* clipAfter;
    int doneCalls;
    uint32_t executedAfter;
};

TEST_F(NodeTest, LoopCountsWithAndWithoutReturnToDefault) {
    const LoopCase cases[] = {
        // Loop count 1 without back-to-default: the final frame stays, one call, never again.
        {"once, hold", 1, false, 120, "timing", 1, 1},
        // Loop count 2 with back-to-default: after 1.2 s the default plays forever; one call.
        {"twice, back", 2, true, 120, "idle", 1, 0},
        // Loop count 0: never done.
        {"forever", 0, true, 300, "timing", 0, 0},
        {"three, hold", 3, false, 240, "timing", 1, 3},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        MigSpriteNode* node = worked("idle");
        Recorder rec;
        node->setKeyFrameEventHandle(&rec);
        node->runAnimation("timing", c.loops, c.back);
        // The tick counts run well past each counted end: 120 updates are 2 s against 0.6 s and
        // 1.2 s, and 240 are 4 s against 1.8 s. A repeated done call would therefore show up in
        // the count.
        tick(c.frames);
        EXPECT_EQ(node->getCurrentSprite()->getName(), c.clipAfter);
        EXPECT_EQ(rec.doneCount(), c.doneCalls);
        EXPECT_EQ(node->isAnimationDone(), c.doneCalls > 0);
        if (c.loops != 0 && !c.back) {
            EXPECT_EQ(node->getExcutedLoopCount(), c.executedAfter);
        }
        // Only the held clips have a fixed final frame, index 2. The endless one is left out
        // because its frame depends on the moment, and the returning one because it now shows
        // another clip.
        if (std::string(c.clipAfter) == "timing" && c.loops != 0) {
            EXPECT_EQ(node->getCurrentFrame(), node->getCurrentSprite()->getFrame(2));
        }
        // The recorder lives for one pass of the loop, so the node must let go of it first. Taking
        // the node off the stage then leaves the next row with only its own node.
        node->setKeyFrameEventHandle(nullptr);
        node->removeFromParent();
    }
}

TEST_F(NodeTest, CountedClipEndsAtTheRightUpdate) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("timing", 2, true);
    tick(71);  // just under 1.2 s
    EXPECT_EQ(rec.doneCount(), 0);
    EXPECT_EQ(node->getCurrentSprite()->getName(), "timing");
    // 71 updates give about 1.183 s and 72 fall on the 1.2 s boundary, so two more are run to be
    // past it regardless of rounding.
    tick(2);
    EXPECT_EQ(rec.doneCount(), 1);
    ASSERT_EQ(rec.events.back().clip, "idle");  // reported after the default's first frame shows
    EXPECT_EQ(node->getCurrentFrame(), node->getDefaultSprite()->getFrame(0));
    // The return to the default clip starts it as an endless one, which resets the loop count from
    // 2 to 0.
    EXPECT_EQ(node->getLoopCount(), 0u);
}

TEST_F(NodeTest, OneLoopCompletesPerUpdateHoweverLargeTheStep) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("timing", 3, false);
    // 10 s over 0.6 s is more than sixteen loops, yet a single update may complete just one. The
    // surplus is kept, which is why the zero-length steps below still finish the second and third
    // loops.
    tick(1, 10.0f);  // sixteen loops' worth
    EXPECT_EQ(node->getExcutedLoopCount(), 1u);
    EXPECT_EQ(rec.doneCount(), 0);
    tick(1, 0.0f);
    EXPECT_EQ(node->getExcutedLoopCount(), 2u);
    tick(1, 0.0f);
    EXPECT_EQ(node->getExcutedLoopCount(), 3u);
    EXPECT_EQ(rec.doneCount(), 1);
    // Once the third loop is done the clip is over: another 50 s adds no loop and no second done
    // call.
    tick(5, 10.0f);
    EXPECT_EQ(node->getExcutedLoopCount(), 3u);
    EXPECT_EQ(rec.doneCount(), 1);
    EXPECT_EQ(node->getCurrentFrame(), node->getCurrentSprite()->getFrame(2));
}

TEST_F(NodeTest, KeyFrameUnpacksTheFlagAtTheFirstUpdateNotInsideRunAnimation) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("timing", 0, true);
    EXPECT_TRUE(rec.events.empty());  // not from inside runAnimation
    tick(1);
    ASSERT_EQ(rec.keyCount(), 1);
    // 291 is 0x123, and the parameters come from the lowest four bits upwards: 3, then 2, then 1,
    // with nothing left for the last.
    EXPECT_EQ(rec.events[0].parameter, KeyFrameEventParameter(291));
    EXPECT_EQ(rec.events[0].parameter.getParam0(), 3);
    EXPECT_EQ(rec.events[0].parameter.getParam1(), 2);
    EXPECT_EQ(rec.events[0].parameter.getParam2(), 1);
    EXPECT_EQ(rec.events[0].parameter.getParam3(), 0);
    // 11 updates in total are 0.183 s, still inside frame 0's 0.2 s. The 30 that follow reach
    // 0.683 s, which is 0.083 s into the second loop, where frame 0 is shown again.
    tick(10);  // the frame stays shown: not again
    EXPECT_EQ(rec.keyCount(), 1);
    tick(30);  // the next loop shows it anew
    EXPECT_EQ(rec.keyCount(), 2);
}

TEST_F(NodeTest, FlagUnpacking) {
    struct Case {
        int32_t flag;
        int32_t p0, p1, p2, p3;
    } cases[] = {
        {291, 3, 2, 1, 0}, {0x4321, 1, 2, 3, 4}, {-1, 15, 15, 15, -1}, {0x7fffffff, 15, 15, 15, 0x7ffff}};
    for (const Case& c : cases) {
        const KeyFrameEventParameter p(c.flag);
        EXPECT_EQ(p.getParam0(), c.p0) << c.flag;
        EXPECT_EQ(p.getParam1(), c.p1) << c.flag;
        EXPECT_EQ(p.getParam2(), c.p2) << c.flag;
        EXPECT_EQ(p.getParam3(), c.p3) << c.flag;
    }
}

TEST_F(NodeTest, KeyFramesOnlyForPositiveFlagsAndOncePerShownFrame) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("keys", 1, false);  // flags 0, 5, -3, 0 at 0.1 s each
    // One second outlasts the 0.4 s clip, so all four frames have had their turn. Zero and
    // negative flags stay silent, and the flag 5 reports once although its frame is up for several
    // updates.
    tick(60);
    ASSERT_EQ(rec.keyCount(), 1);
    EXPECT_EQ(rec.events[0].parameter.getParam0(), 5);
    EXPECT_EQ(rec.doneCount(), 1);
}

// Starts another clip from the key frame that the return to the default clip reports.
class Chainer : public KeyFrameEventProtocol {
public:
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter*) override {
        // The guard matters because "keys" has a key frame of its own; without it, that report
        // would start the clip over again.
        if (!started) started = node->runAnimation("keys", 0, false);
    }
    // Samples the done flag from inside the callback, since reading it after tick could not tell
    // whether it was set before or after the call.
    void animationDone(MigSpriteNode* node) override { doneSeen = node->isAnimationDone(); ++doneCalls; }
    bool started = false;
    bool doneSeen = false;
    int doneCalls = 0;
};

TEST_F(NodeTest, AClipStartedFromTheEndingUpdatesKeyFrameStillLeavesTheEndedClipDone) {
    MigSpriteNode* node = worked("timing");  // the default's first frame carries flag 291
    Chainer chain;
    node->setKeyFrameEventHandle(&chain);
    // Returning to the default is essential here: it is the first frame of "timing" that reports
    // the key frame from which the handler starts "keys", all within the update that ends "idle".
    node->runAnimation("idle", 1, true);
    tick(7);  // 0.1 s of "idle" ends; "timing" shows, its key frame starts "keys"
    ASSERT_TRUE(chain.started);
    EXPECT_EQ(node->getCurrentSprite()->getName(), "keys");
    EXPECT_EQ(chain.doneCalls, 1);
    EXPECT_TRUE(chain.doneSeen);  // set before the handler hears of it
    // The nested runAnimation does not clear the flag, so the node reads as done even though the
    // endless "keys" is now playing.
    EXPECT_TRUE(node->isAnimationDone());
    node->setKeyFrameEventHandle(nullptr);
}

TEST_F(NodeTest, RunningTheCurrentClipRestartsItWithoutANewClipReport) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("timing", 0, true);
    tick(1);
    ASSERT_EQ(rec.keyCount(), 1);
    node->runAnimation("timing", 0, true);  // frame 0 still shown
    tick(1);
    // A key frame is reported when the shown frame changes, not when a clip is started, so
    // restarting while frame 0 is up stays silent. The elapsed time does go back to zero, which
    // leaves one update's worth.
    EXPECT_EQ(rec.keyCount(), 1);
    EXPECT_FLOAT_EQ(node->getElapsed(), 1.0f / 60.0f);
    // Elapsed time is now 21/60 = 0.35 s, well past frame 0's 0.2 s, so the restart below has to
    // change the shown frame.
    tick(20);  // frame 1, no key
    node->runAnimation("timing", 0, true);
    tick(1);  // back to frame 0: the shown frame changed, so it is reported
    EXPECT_EQ(rec.keyCount(), 2);
}

TEST_F(NodeTest, UnknownClipNameChangesNothing) {
    MigSpriteNode* node = worked("timing");
    node->runAnimation("timing", 2, false);
    tick(5);
    // A failed lookup must return before touching any state: the clip stays "timing" and its loop
    // count stays 2, not the 1 passed here.
    EXPECT_FALSE(node->runAnimation("nope", 1, true));
    EXPECT_TRUE(logContains("MigAnimation-runAnimation:cannot find animation by name=nope."));
    EXPECT_EQ(node->getCurrentSprite()->getName(), "timing");
    EXPECT_EQ(node->getLoopCount(), 2u);
    EXPECT_FALSE(node->runAnimation(99, 1, true));
    // The cast selects the overload taking a clip pointer. Name, index and pointer all answer an
    // unusable argument with false.
    EXPECT_FALSE(node->runAnimation(static_cast<MigSprite*>(nullptr), 1, true));
    EXPECT_TRUE(node->runAnimation(3, 1, true));
    EXPECT_EQ(node->getCurrentSprite()->getName(), "idle");
}

TEST_F(NodeTest, ZeroLengthClipShowsNothingAndStillEnds) {
    MigSpriteNode* node = worked("idle");
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    // With a length of zero no moment belongs to a frame, so nothing is drawn, but the loop still
    // counts as complete at the next update. That lets a counted clip end instead of hanging.
    node->runAnimation("zero", 1, true);
    EXPECT_EQ(node->getCurrentFrame(), nullptr);
    EXPECT_TRUE(shownModules(node).empty());
    tick(1);
    EXPECT_EQ(rec.doneCount(), 1);
    EXPECT_EQ(rec.keyCount(), 0);  // its only frame is never shown
    EXPECT_EQ(node->getCurrentSprite()->getName(), "idle");
    node->runAnimation("zero", 0, true);
    tick(100);
    EXPECT_EQ(node->getCurrentFrame(), nullptr);
    // One loop completes per update even when a loop takes no time, so 100 updates give exactly
    // 100 loops and never spin within one update.
    EXPECT_EQ(node->getExcutedLoopCount(), 100u);
}

TEST_F(NodeTest, NegativeDurationFrameIsNeverShown) {
    MigSpriteNode* node = worked("idle");
    node->runAnimation("negative", 0, true);
    const MigSprite* clip = node->getCurrentSprite();
    // The duration of -2 adds nothing to the running sum, so frame 0 starts and ends at 0 and
    // cannot be selected. The frame itself still returns the raw -2.
    EXPECT_EQ(clip->getFrameStartTable(), (std::vector<int64_t>{0, 0, 3}));
    EXPECT_EQ(clip->getFrame(0)->getDuration(), -2);
    // 40 updates are 0.67 s, more than two passes of the 0.3 s clip, so the wrap back to the start
    // is covered as well.
    for (int i = 0; i < 40; ++i) {
        tick(1);
        EXPECT_EQ(node->getCurrentFrame(), clip->getFrame(1));
    }
}

TEST_F(NodeTest, BrokenFrameTimesCountAsNoTime) {
    MigSpriteNode* node = worked("idle");
    node->runAnimation("timing", 0, true);
    // Each bad step counts as zero. If a NaN were added to the elapsed time, every later sum would
    // be NaN too and the clip could not recover.
    tick(1, std::nanf(""));
    tick(1, -5.0f);
    tick(1, INFINITY);
    EXPECT_FLOAT_EQ(node->getElapsed(), 0.0f);
    EXPECT_EQ(node->getCurrentFrame(), node->getCurrentSprite()->getFrame(0));
}

TEST_F(NodeTest, TwoNodesOfOneFileHaveSeparateClips) {
    MigSpriteNode* a = worked("timing");
    MigSpriteNode* b = worked("timing");
    EXPECT_NE(a->getCurrentSprite(), b->getCurrentSprite());
    // The module sprites differ as well as the clips, because a sprite sits under one parent at a
    // time and both nodes show theirs at once.
    EXPECT_NE(a->getCurrentFrame()->getModuleSprites()[0], b->getCurrentFrame()->getModuleSprites()[0]);
    a->runAnimation("keys", 0, true);
    tick(15);
    EXPECT_EQ(b->getCurrentSprite()->getName(), "timing");
    EXPECT_EQ(b->getCurrentFrame(), b->getCurrentSprite()->getFrame(1));
    EXPECT_EQ(a->getCurrentSprite()->getName(), "keys");
}

TEST_F(NodeTest, DrawNodeIsRebuiltOnlyWhenTheFrameChanges) {
    MigSpriteNode* node = worked("timing");
    tick(1);
    const std::vector<engine::Sprite*> first = shownModules(node);
    ASSERT_EQ(first.size(), 1u);
    // The arrival order is compared along with the pointer to catch a rebuild that takes the same
    // sprite off and adds it again.
    const uint64_t arrival = first[0]->getOrderOfArrival();
    tick(5);  // still frame 0
    ASSERT_EQ(shownModules(node).size(), 1u);
    EXPECT_EQ(shownModules(node)[0], first[0]);
    EXPECT_EQ(shownModules(node)[0]->getOrderOfArrival(), arrival);
    // 16 updates in total are 0.267 s, inside frame 1. Its sprite replaces the old one, which must
    // be left without a parent.
    tick(10);  // frame 1
    ASSERT_EQ(shownModules(node).size(), 1u);
    EXPECT_EQ(shownModules(node)[0], node->getCurrentSprite()->getFrame(1)->getModuleSprites()[0]);
    EXPECT_EQ(first[0]->getParent(), nullptr);
}

TEST_F(NodeTest, ColourOpacityBlendAndFlipsReachTheChildren) {
    MigSpriteNode* node = worked("timing");
    node->setColor({41, 133, 209});
    node->setOpacity(128);
    ASSERT_EQ(shownModules(node).size(), 1u);
    EXPECT_EQ(shownModules(node)[0]->getColor(), engine::Color3B(41, 133, 209));
    EXPECT_EQ(shownModules(node)[0]->getOpacity(), 128);
    // Modules shown later get the stored colour and opacity.
    tick(15);
    ASSERT_EQ(shownModules(node).size(), 1u);
    EXPECT_EQ(shownModules(node)[0]->getColor(), engine::Color3B(41, 133, 209));
    EXPECT_EQ(shownModules(node)[0]->getOpacity(), 128);
    EXPECT_EQ(node->getDisplayedOpacity(), 128);
    const engine::BlendFunc additive = engine::BlendFunc::additive();
    node->setBlendFunc(additive);
    EXPECT_EQ(shownModules(node)[0]->getBlendFunc(), additive);
    EXPECT_EQ(dynamic_cast<engine::SpriteBatchNode*>(node->getDrawNode())->getBlendFunc(), additive);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    // The setter is accepted but has no effect: the node keeps reporting false.
    node->setOpacityModifyRGB(true);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    EXPECT_TRUE(node->isCascadeColorEnabled());

    node->setScale(1.5f);
    node->setFlipX(true);
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.5f);
    // Setting the same flip twice must not negate the scale again, or the second call would bring
    // it back to 1.5. The flip changes only the sign, so the size set before it survives.
    node->setFlipX(true);
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.5f);
    node->setFlipX(false);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    node->setFlipY(true);
    EXPECT_FLOAT_EQ(node->getScaleY(), -1.5f);
    EXPECT_TRUE(node->getFlipY());
}

TEST_F(NodeTest, PlaysOnlyWhileRunningAndUnpaused) {
    MigSpriteNode* node = worked("timing");
    node->pauseSchedulerAndActions();
    tick(20);
    EXPECT_FLOAT_EQ(node->getElapsed(), 0.0f);
    node->resumeSchedulerAndActions();
    // 15 updates after resuming give 0.25 s and frame 1. Had the 20 paused updates counted, the
    // total would be 0.583 s and frame 2 would show.
    tick(15);
    EXPECT_EQ(node->getCurrentFrame(), node->getCurrentSprite()->getFrame(1));
}

// A handler that removes the node from inside its own clip-end callback.
class Remover : public KeyFrameEventProtocol {
public:
    void KeyFrameEvent(MigSpriteNode*, KeyFrameEventParameter*) override {}
    void animationDone(MigSpriteNode* node) override {
        ++calls;
        // This runs while the node is still inside its own update, so the node has to stay valid
        // until that update has returned.
        node->removeFromParentAndCleanup(true);
    }
    int calls = 0;
};

TEST_F(NodeTest, HandlerMayRemoveTheNodeInsideItsCallback) {
    MigSpriteNode* node = worked("idle");
    Remover remover;
    node->setKeyFrameEventHandle(&remover);
    node->runAnimation("timing", 1, false);
    // The clip ends at 0.6 s and the ticks go on to 0.83 s, which would expose a second call. The
    // test holds no reference of its own, so it must not touch the node after this line.
    tick(50);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
}

TEST_F(NodeTest, XmlAnimationPlaysLikeABinaryOne) {
    engine::Scene* scene = stage();
    MigSpriteNode* node = MigSpriteNode::create("prop.xml", "prop.plist", "anim/", true, "bomb_move", 0.1f);
    scene->addChild(node);
    EXPECT_EQ(node->getName(), "prop");
    ASSERT_NE(node->getSpriteChildByName("bomb_baozha"), nullptr);
    Recorder rec;
    node->setKeyFrameEventHandle(&rec);
    node->runAnimation("bomb_baozha", 1, false);
    tick(30);
    EXPECT_EQ(rec.keyCount(), 1);
    EXPECT_EQ(rec.doneCount(), 1);
    // Playback alone could succeed by another route, so the log is also checked for the absence of
    // the copy message for this file.
    EXPECT_FALSE(logContains("copy data from [anim/prop.xml"));
}

TEST_F(NodeTest, RemoveSelfAndCleanTakesItsTargetOffWithCleanup) {
    MigSpriteNode* node = worked("timing");
    node->runAnimation("timing", 0, true);
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.1f), RemoveSelfAndClean::create(), nullptr));
    // Three updates are 0.05 s, half the delay, so the node is still there; five more reach 0.133
    // s, after the delay and the removal that follows it in the sequence.
    tick(3);
    EXPECT_EQ(stage()->getChildrenCount(), 1u);
    tick(5);
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
    // Removal cannot be undone by an action, so callers asking for a reverse get null and have to
    // allow for it.
    EXPECT_EQ(RemoveSelfAndClean::action()->reverse(), nullptr);
}

}  // namespace
}  // namespace animtest
