// The node tree: depth order, tags, removal, transforms, colour cascade, running state, pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class NodeTest : public testsupport::WorldTest {};

// Reads the children in the order the parent stores them, so a list of tags shows the sorting.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// The returned pointer is not retained for the caller. It stays valid through the parent's
// reference, or until the pool drains once the parent has let go.
Node* child(Node* parent, int z, int tag) {
    Node* n = Node::create();
    parent->addChild(n, z, tag);
    return n;
}

TEST_F(NodeTest, ChildrenSortByDepthThenArrival) {
    Node* root = Node::create();
    child(root, 5, 1);
    child(root, -3, 2);
    child(root, 5, 3);
    child(root, 0, 4);
    child(root, -3, 5);
    // Depth -3 holds tags 2 and 5, depth 0 holds 4 and depth 5 holds 1 and 3; within a depth the
    // one added first comes first.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 5, 4, 1, 3}));
}

TEST_F(NodeTest, DepthCoversTheWholeIntRange) {
    Node* root = Node::create();
    // Comparing depths by subtraction would overflow here, as the largest int minus the smallest
    // does not fit in an int. The values one apart at the top also catch any loss of precision.
    child(root, std::numeric_limits<int>::max(), 1);
    child(root, std::numeric_limits<int>::min(), 2);
    child(root, 0, 3);
    child(root, std::numeric_limits<int>::max() - 1, 4);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(NodeTest, ReorderToANewDepthArrivesLastAmongEquals) {
    Node* root = Node::create();
    Node* a = child(root, 1, 1);
    child(root, 2, 2);
    child(root, 2, 3);
    // The node moves from depth 1 to 2, where tags 2 and 3 already are, and lines up behind them
    // although it was added before both.
    root->reorderChild(a, 2);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 3, 1}));
    // Reordering to the depth it already has changes nothing.
    Node* b = root->getChildByTag(2);
    root->reorderChild(b, 2);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 3, 1}));
    // setZOrder on a child goes through the parent.
    b->setZOrder(3);
    // Tag 2 is now alone at depth 3, so it goes to the end, and 3 and 1 keep their order.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(b->getZOrder(), 3);
}

TEST_F(NodeTest, GetChildByTagFindsTheFirstInDepthOrder) {
    Node* root = Node::create();
    Node* high = child(root, 10, 7);
    Node* low = child(root, -1, 7);
    // The higher node was added first, but the search follows depth, so the one at -1 is found.
    EXPECT_EQ(root->getChildByTag(7), low);
    // Only the first match goes; the other node with the same tag stays and is found next.
    root->removeChildByTag(7, true);
    EXPECT_EQ(root->getChildByTag(7), high);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    root->removeChildByTag(99, true);  // nothing to remove: no harm
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AddingAChildWithAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    // The first parent keeps the child; the second add neither moves nor shares it.
    b->addChild(c);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // Here the new child has no parent of its own, so the check for an existing parent cannot
    // catch it. The refusal has to come from finding it among the ancestors.
    c->addChild(a);  // would make a loop
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_TRUE(logContains("already has a parent"));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutKeepsThem) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* kept = child(scene, 0, 1);
    Node* cleaned = child(scene, 0, 2);
    // Both nodes get the same action and timer, so the cleanup flag is the only difference between
    // them.
    for (Node* n : {kept, cleaned}) {
        n->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        n->schedule([](float) {}, "tick", 0.5f);
    }
    // Without these references the ticks below would drain the nodes after their removal, and the
    // later checks would read freed memory.
    kept->retain();
    cleaned->retain();
    scene->removeChild(kept, false);
    scene->removeChild(cleaned, true);
    EXPECT_EQ(kept->numberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // Off the scene, the kept one does not move; back on, it does.
    tick(30);
    // The action is still registered but is held while the node is out of the running scene, so
    // none of the 30 frames count.
    EXPECT_FLOAT_EQ(kept->getRotation(), 0.0f);
    scene->addChild(kept);
    tick(30);
    // 30 frames are 0.5 s, and half of 90 degrees is 45: the action went on from where it stood.
    EXPECT_NEAR(kept->getRotation(), 45.0f, 0.01f);
    kept->release();
    cleaned->release();
}

TEST_F(NodeTest, RemoveAllChildrenExitsEveryOne) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* a = child(scene, 0, 1);
    Node* b = child(a, 0, 2);
    EXPECT_TRUE(b->isRunning());
    // Only this grandchild is retained. Its parent is read below without a retain, which works
    // because no frame runs in between and the pool still holds the reference from its creation.
    b->retain();
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Just the direct child was removed by the call, yet the exit reaches the whole subtree below
    // it.
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(a->getParent(), nullptr);
    b->release();
}

struct TransformCase {
    // The table rows fill these fields by position, so their order here must match the rows.
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    // Rotation is in degrees and positive values turn clockwise, with y pointing up.
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local;     // a point in node space
    Vec2 expected;  // where it lands in the parent
};

TEST_F(NodeTest, NodeToParentTransformTable) {
    // The expected point is the local point less the anchor's offset, scaled, rotated, then moved
    // by the position. In the scale row (40,20) less (20,10) is (20,10), times (2,3) is (40,30),
    // plus (100,50) gives (140,80). In the last row (10,10) turned by 180 degrees is (-10,-10),
    // and adding (50,50) gives (40,40).
    const TransformCase cases[] = {
        {"origin corner at position", {100, 50}, {0, 0}, {40, 20}, 1, 1, 0, false, {0, 0}, {100, 50}},
        {"anchor centre at position", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {20, 10}, {100, 50}},
        {"ignore anchor puts the corner there",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         1,
         1,
         0,
         true,
         {0, 0},
         {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, false, {40, 20}, {140, 80}},
        {"negative x scale mirrors", {100, 50}, {0.5f, 0.5f}, {40, 20}, -1, 1, 0, false, {40, 10}, {80, 50}},
        {"90 degrees turns clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        {"-90 degrees turns counter-clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, -90, false, {10, 0}, {0, 10}},
        {"rotation about the anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180, false, {20, 20}, {40, 40}},
    };
    for (const auto& c : cases) {
        // Puts the row's name into any failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        const Vec2 p = n->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        // The inverse brings it back.
        const Vec2 back = n->parentToNodeTransform().apply(p);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    // The negative scale mirrors the node, but the box must still have its minimum below its
    // maximum. The size becomes 80 by 40 around (100,100), so x runs from 60 to 140 and y from 80
    // to 120.
    n->setScale(-2.0f);
    const Rect box = n->boundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 60.0f);
    EXPECT_FLOAT_EQ(box.getMaxX(), 140.0f);
    EXPECT_FLOAT_EQ(box.getMinY(), 80.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 120.0f);
    EXPECT_TRUE(box.containsPoint({60, 80}));  // edges are inside
    EXPECT_FALSE(box.containsPoint({59.9f, 100}));
}

TEST_F(NodeTest, WorldAndNodeSpaceThroughAChain) {
    Node* outer = Node::create();
    outer->setPosition(100, 0);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setPosition(10, 10);
    outer->addChild(inner);
    const Vec2 world = inner->convertToWorldSpace({5, 0});
    EXPECT_FLOAT_EQ(world.x, 130.0f);  // 100 + 2 * (10 + 5)
    EXPECT_FLOAT_EQ(world.y, 20.0f);
    // The way back undoes the outer node first: (130 - 100) / 2 is 15, less the inner position of
    // 10 gives 5.
    const Vec2 local = inner->convertToNodeSpace({130, 20});
    EXPECT_FLOAT_EQ(local.x, 5.0f);
    EXPECT_FLOAT_EQ(local.y, 0.0f);
}

TEST_F(NodeTest, LayerCoversTheDesignScreen) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{800, 480}));
    EXPECT_EQ(layer->boundingBox(), (Rect{0, 0, 800, 480}));
    LayerColor* sized = LayerColor::create(Color4B{10, 20, 30, 40}, 100, 50);
    EXPECT_EQ(sized->getContentSize(), (Size{100, 50}));
    EXPECT_EQ(sized->getColor(), (Color3B{10, 20, 30}));
    // The fourth component of the Color4B becomes the opacity; the first three are the colour.
    EXPECT_EQ(sized->getOpacity(), 40);
}

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhereEnabled) {
    LayerColor* parent = LayerColor::create(Color4B{255, 255, 255, 255});
    LayerColor* kid = LayerColor::create(Color4B{200, 100, 50, 255});
    Node* plain = Node::create();
    parent->addChild(kid);
    parent->addChild(plain);
    // Going through Node* makes this a cast resolved at run time, which is what code holding a
    // plain Node has to rely on.
    EXPECT_NE(dynamic_cast<RGBAProtocol*>(static_cast<Node*>(kid)), nullptr);
    EXPECT_EQ(dynamic_cast<RGBAProtocol*>(plain), nullptr);

    parent->setOpacity(128);
    parent->setColor({128, 0, 255});
    EXPECT_EQ(kid->getDisplayedOpacity(), 255);  // no cascade yet
    EXPECT_EQ(kid->getDisplayedColor(), (Color3B{200, 100, 50}));

    // Switching the cascade on passes down the values set earlier; the parent's opacity and colour
    // are not set again.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(kid->getOpacity(), 255);  // its own value stays
    EXPECT_EQ(kid->getDisplayedOpacity(), 128);
    // Each channel is multiplied by the parent's and divided by 255: 200 * 128 / 255 is 100, 100 *
    // 0 is 0, and 50 * 255 / 255 stays 50.
    EXPECT_EQ(kid->getDisplayedColor(), (Color3B{100, 0, 50}));
    // A node added later under the cascading parent gets it too.
    LayerColor* late = LayerColor::create(Color4B{255, 255, 255, 255});
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

// Records the order of life-cycle calls.
class LifeNode : public Node {
public:
    // The journal must point to a list before any of these nodes enters or exits, since the calls
    // below write through it unchecked.
    ENGINE_CREATE_FUNC(LifeNode)
    static std::vector<std::string>* journal;
    // The base call comes first and enters the children, so a child is noted before its parent.
    // Noting first would reverse the order the test expects; the other two overrides follow the
    // same rule.
    void onEnter() override {
        Node::onEnter();
        journal->push_back("enter " + std::to_string(getTag()));
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        journal->push_back("finish " + std::to_string(getTag()));
    }
    void onExit() override {
        Node::onExit();
        journal->push_back("exit " + std::to_string(getTag()));
    }
};
std::vector<std::string>* LifeNode::journal = nullptr;

TEST_F(NodeTest, EnterAndExitFollowTheTree) {
    std::vector<std::string> journal;
    LifeNode::journal = &journal;
    Scene* scene = Scene::create();
    LifeNode* a = LifeNode::create();
    LifeNode* b = LifeNode::create();
    a->setTag(1);
    b->setTag(2);
    a->addChild(b);
    scene->addChild(a);
    EXPECT_TRUE(journal.empty());  // the scene does not run yet
    runScene(scene);
    // The whole tree enters before the first finish call; the two phases do not alternate node by
    // node.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter 2", "enter 1", "finish 2", "finish 1"}));
    EXPECT_TRUE(b->isRunning());
    journal.clear();
    a->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit 2", "exit 1"}));
    EXPECT_FALSE(a->isRunning());
    // The journal is a local about to go out of scope. Both nodes have left the scene by now, so
    // no later exit writes through the pointer.
    LifeNode::journal = nullptr;
}

class Counter : public Node {
public:
    ENGINE_CREATE_FUNC(Counter)
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(NodeTest, RecursivePauseCoversOnlyTheNodesThatExistAtTheCall) {
    Scene* scene = Scene::create();
    runScene(scene);
    Counter* parent = Counter::create();
    Counter* kid = Counter::create();
    scene->addChild(parent);
    parent->addChild(kid);
    parent->scheduleUpdate();
    kid->scheduleUpdate();
    kid->runAction(MoveBy::create(1.0f, {60, 0}));

    // The pause is applied to the nodes present and is not inherited: the node added next runs all
    // 10 frames under a paused parent.
    parent->pauseSchedulerAndActionsRecursive();
    Counter* late = Counter::create();
    parent->addChild(late);
    late->scheduleUpdate();
    tick(10);
    EXPECT_EQ(parent->updates, 0);
    EXPECT_EQ(kid->updates, 0);
    EXPECT_FLOAT_EQ(kid->getPositionX(), 0.0f);
    EXPECT_EQ(late->updates, 10);

    parent->resumeSchedulerAndActionsRecursive();
    tick(10);
    EXPECT_EQ(parent->updates, 10);
    EXPECT_EQ(kid->updates, 10);
    // 60 units a second is 1 a frame, so ten frames after the resume give 10; the paused frames
    // are not caught up.
    EXPECT_NEAR(kid->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(NodeTest, PauseOfOneNodeLeavesItsChildrenRunning) {
    Scene* scene = Scene::create();
    runScene(scene);
    Counter* parent = Counter::create();
    Counter* kid = Counter::create();
    scene->addChild(parent);
    parent->addChild(kid);
    parent->scheduleUpdate();
    kid->scheduleUpdate();
    // Unlike the recursive form, this leaves the child's update and actions alone.
    parent->pauseSchedulerAndActions();
    tick(3);
    EXPECT_EQ(parent->updates, 0);
    EXPECT_EQ(kid->updates, 3);
    EXPECT_TRUE(parent->isPaused());
}

TEST_F(NodeTest, DescribeGivesTheDumpLine) {
    Node* n = Node::create();
    n->setTag(4);
    n->setZOrder(-2);
    n->setPosition(12.5f, 3.0f);
    n->setVisible(false);
    EXPECT_EQ(n->describe(), "Node tag=4 z=-2 pos=12.5,3 visible=0");
    n->setPosition(1234567.0f, -0.004f);  // large values stay plain; tiny ones round to 0
    // The tiny negative value must come out as 0 and not as -0.
    EXPECT_EQ(n->describe(), "Node tag=4 z=-2 pos=1234567,0 visible=0");
    // The dump takes the name from the object's real class, and a class local to a function must
    // show its bare name without the function around it.
    class HeroMarker : public Node {
    public:
        ENGINE_CREATE_FUNC(HeroMarker)
        std::string describeExtra() const override { return "frame=hero_01.png"; }
    };
    Node* root = Node::create();
    root->addChild(HeroMarker::create(), 1, 9);
    // An untagged node prints -1, each level is indented by two spaces, and the extra text ends
    // the line.
    EXPECT_EQ(
        dumpTree(root),
        "Node tag=-1 z=0 pos=0,0 visible=1\n  HeroMarker tag=9 z=1 pos=0,0 visible=1 frame=hero_01.png\n");
    // This node is no sprite, so the search can only match it through the frame text that
    // describeExtra supplies.
    EXPECT_EQ(testsupport::findByFrame(root, "hero_01.png")->getTag(), 9);
    EXPECT_EQ(testsupport::findByClass(root, "HeroMarker")->getTag(), 9);
}

TEST_F(NodeTest, DumpLinesCarryScaleRotationOpacityAndColourWhereTheyDiffer) {
    Node* plain = Node::create();
    plain->setScaleY(0.5f);
    // When one axis differs from 1, both are printed.
    EXPECT_EQ(plain->describe(), "Node tag=-1 z=0 pos=0,0 visible=1 scale=1,0.5");
    plain->setScale(1.0f);
    plain->setRotation(-90.25f);
    EXPECT_EQ(plain->describe(), "Node tag=-1 z=0 pos=0,0 visible=1 rot=-90.25");

    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->describe().find("opacity"), std::string::npos);  // defaults stay out
    EXPECT_EQ(sprite->describe().find("color"), std::string::npos);
    sprite->setScale(-2.0f, 3.0f);  // a mirrored sprite shows its sign
    sprite->setRotation(45.0f);
    sprite->setOpacity(0);
    sprite->setColor(Color3B{255, 0, 16});
    EXPECT_EQ(sprite->describe(),
              "Sprite tag=-1 z=0 pos=0,0 visible=1 scale=-2,3 rot=45 opacity=0 color=255,0,16");

    // A fade can be followed frame by frame in the dump.
    Scene* scene = Scene::create();
    Sprite* fading = Sprite::create();
    scene->addChild(fading);
    runScene(scene);
    fading->runAction(FadeOut::create(1.0f));
    // 31 of 60 frames leave about 255 * 29 / 60 = 123, well inside the bounds below, which allow
    // for a frame more or less.
    tick(31);
    const std::string half = fading->describe();
    const size_t at = half.find(" opacity=");
    ASSERT_NE(at, std::string::npos) << half;
    // The 9 skips the length of " opacity=", and stoi stops at the first character that is no
    // digit, so fields after it do no harm.
    const int opacity = std::stoi(half.substr(at + 9));
    EXPECT_GT(opacity, 100) << half;
    EXPECT_LT(opacity, 155) << half;
    // 71 frames in all, past the 60 of the fade, so the opacity must have settled at 0.
    tick(40);
    EXPECT_NE(fading->describe().find(" opacity=0"), std::string::npos) << fading->describe();
}

}  // namespace
