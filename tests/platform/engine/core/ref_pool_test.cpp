// Reference counting, the release pool and the engine containers.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Counts live instances so that tests can see exactly when one is deleted.
class Tracked : public Node {
public:
    static int live;
    static bool failInit;
    ENGINE_CREATE_FUNC(Tracked)
    bool init() override { return !failInit; }
    Tracked() { ++live; }
    ~Tracked() override { --live; }
};
int Tracked::live = 0;
bool Tracked::failInit = false;

class RefPoolTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tracked::live = 0;
        Tracked::failInit = false;
    }
};

TEST_F(RefPoolTest, CreateHandsTheObjectToThePool) {
    Tracked* t = Tracked::create();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::instance().contains(t));
    EXPECT_EQ(Tracked::live, 1);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, FailedInitGivesNullAndDeletes) {
    Tracked::failInit = true;
    EXPECT_EQ(Tracked::create(), nullptr);
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefPoolTest, RetainedObjectSurvivesTheDrain) {
    Tracked* t = Tracked::create();
    t->retain();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->release();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, DrainReleasesWhatReleasesQueue) {
    // A parent dropped at the drain queues its removed children; all go in one drain.
    Node* parent = Node::create();
    Tracked* child = Tracked::create();
    parent->addChild(child);
    parent->removeChild(child, true);  // queued again by the removal
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefPoolTest, NodeRemovingItselfInItsOwnCallbackLivesUntilTheDrain) {
    Scene* scene = Scene::create();
    runScene(scene);
    Tracked* actor = Tracked::create();
    scene->addChild(actor);
    int aliveAfterRemoval = -1;
    int refsAfterRemoval = -1;
    actor->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                          self->removeFromParentAndCleanup(true);
                                          aliveAfterRemoval = Tracked::live;
                                          refsAfterRemoval = static_cast<int>(self->getReferenceCount());
                                          self->setPosition(1.0f, 2.0f);  // still a valid object
                                      }),
                                      nullptr));
    tick(5);
    EXPECT_EQ(Tracked::live, 1);
    tick(1);  // the sixth frame reaches 0.1 s: removed inside the action step, freed at the drain
    EXPECT_EQ(aliveAfterRemoval, 1);
    EXPECT_GE(refsAfterRemoval, 1);
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, SelfRemovalInsideUpdateIsSafe) {
    class Quitter : public Tracked {
    public:
        ENGINE_CREATE_FUNC(Quitter)
        void update(float) override {
            removeFromParent();
            ++updates;
            setRotation(45.0f);
        }
        int updates = 0;
    };
    Scene* scene = Scene::create();
    runScene(scene);
    Quitter* q = Quitter::create();
    scene->addChild(q);
    q->scheduleUpdate();
    q->retain();
    tick(3);
    EXPECT_EQ(q->updates, 1);  // removed with cleanup: its update was unscheduled
    EXPECT_FALSE(q->isRunning());
    EXPECT_EQ(q->getReferenceCount(), 1u);
    q->release();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, ArrayHoldsReferencesAndKeepsOrder) {
    Array* array = Array::create();
    Tracked* a = Tracked::create();
    Tracked* b = Tracked::create();
    Tracked* c = Tracked::create();
    array->addObject(a);
    array->addObject(c);
    array->insertObject(b, 1);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(array->objectAtIndex(0), a);
    EXPECT_EQ(array->objectAtIndex(1), b);
    EXPECT_EQ(array->objectAtIndex(2), c);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);
    EXPECT_EQ(array->indexOfObject(c), 2u);
    array->retain();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 3);  // held by the array
    array->release();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, ArrayWalkSurvivesRemovalAndAddition) {
    Array* array = Array::create();
    array->retain();
    for (int i = 0; i < 4; ++i) array->addObject(Tracked::create());
    AutoreleasePool::instance().drain();
    std::vector<Ref*> seen;
    for (Ref* object : *array) {
        seen.push_back(object);
        array->removeAllObjects();         // the walk still sees the old members, all still alive
        array->addObject(Node::create());  // not part of this walk
        static_cast<Node*>(object)->setTag(7);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(array->count(), 1u);  // each visit emptied it and added one
    EXPECT_EQ(Tracked::live, 4);    // removed members wait for the drain
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 0);
    array->release();
}

TEST_F(RefPoolTest, DictionaryReplacesInPlaceAndWalksSafely) {
    Dictionary* dict = Dictionary::create();
    Tracked* first = Tracked::create();
    dict->setObject(first, "a");
    dict->setObject(Tracked::create(), "b");
    Tracked* replacement = Tracked::create();
    dict->setObject(replacement, "a");
    EXPECT_EQ(dict->objectForKey("a"), replacement);
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"a", "b"}));
    int visits = 0;
    for (const auto& entry : *dict) {
        ++visits;
        dict->removeObjectForKey(entry.first);
        EXPECT_NE(entry.second, nullptr);
    }
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(dict->count(), 0u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RefPoolTest, AssignRetainedKeepsTheSameObjectAlive) {
    Tracked* t = Tracked::create();
    t->retain();
    AutoreleasePool::instance().drain();
    Tracked* slot = t;  // the one reference
    assignRetained(slot, t);
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    safeRelease(slot);
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace

namespace {

// A long action that owns the last reference to another node, the way a callback may own a node.
class HoldsNode : public ActionInterval {
public:
    static HoldsNode* create(Node* held) {
        auto* action = new HoldsNode();
        action->initWithDuration(10.0f);
        held->retain();
        action->m_held = held;
        action->autorelease();
        return action;
    }
    ~HoldsNode() override {
        if (m_held) m_held->release();
    }

private:
    Node* m_held = nullptr;
};

TEST_F(RefPoolTest, RemovingActionsThatFreeOtherActionTargetsIsSafe) {
    // Each held node runs its own action; freeing it mid-walk makes it forget its actions while the
    // manager is still walking its targets.
    auto* holder = Node::create();
    holder->retain();
    for (int i = 0; i < 16; ++i) {
        Tracked* owned = Tracked::create();
        owned->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        holder->runAction(HoldsNode::create(owned));
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Tracked::live, 16);

    Director::getInstance()->getActionManager()->removeAllActions();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(holder->numberOfRunningActions(), 0u);

    for (int i = 0; i < 4; ++i) {
        Tracked* owned = Tracked::create();
        owned->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        holder->runAction(HoldsNode::create(owned));
    }
    AutoreleasePool::instance().drain();
    holder->stopAllActions();
    EXPECT_EQ(Tracked::live, 0);
    holder->release();
}

}  // namespace
