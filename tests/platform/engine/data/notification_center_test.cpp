/*
 * Checks whom NotificationCenter calls, in what order, and how changes made during a post take
 * effect. Each test starts with a new singleton and uses the addresses of three ints as observers.
 * The callbacks append to one shared list, which is then compared with the expected sequence. They
 * capture by reference, so TearDown() drops the singleton while the fixture's members still exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/NotificationCenter.h"

namespace {

using engine::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::destroyInstance(); }
    void TearDown() override { NotificationCenter::destroyInstance(); }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }

    // Only the addresses matter; the values are never read.
    int a = 0, b = 0, c = 0;  // observer identities
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversByNameInRegistrationOrderWithTheObject) {
    // Starts as a non-null marker that is never dereferenced, so finding nullptr later proves that
    // the callback ran and received no object.
    engine::Ref* seen = reinterpret_cast<engine::Ref*>(0x1);
    nc()->addObserver(&a, "event_come_to_foreground", [&](engine::Ref* o) {
        calls.push_back("a");
        seen = o;
    });
    nc()->addObserver(&b, "event_come_to_foreground", [&](engine::Ref*) { calls.push_back("b"); });
    nc()->addObserver(&c, "other", [&](engine::Ref*) { calls.push_back("c"); });
    nc()->postNotification("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, nullptr);
    nc()->postNotification("nobody-listens");
    EXPECT_EQ(calls.size(), 2u);
}

// Observer and name together identify a registration. A repeat returns false and the first
// callback stays in place.
TEST_F(NotificationCenterTest, DuplicateRegistrationIsIgnored) {
    EXPECT_TRUE(nc()->addObserver(&a, "n", [&](engine::Ref*) { calls.push_back("first"); }));
    EXPECT_FALSE(nc()->addObserver(&a, "n", [&](engine::Ref*) { calls.push_back("second"); }));
    nc()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// Removal takes effect at once, even for an observer the running post has not reached yet. The
// first callback removes itself and c, yet b, which sits between them, must still be called.
TEST_F(NotificationCenterTest, ObserverRemovingItselfAndALaterOneDuringAPost) {
    nc()->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        nc()->removeObserver(&a, "n");
        nc()->removeAllObservers(&c);
    });
    nc()->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    nc()->addObserver(&c, "n", [&](engine::Ref*) { calls.push_back("c"); });
    nc()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "a removed observer is not called";
    calls.clear();
    nc()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    nc()->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        nc()->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    });
    nc()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // In this post a runs again and tries to add b a second time. That repeat is refused, so b is
    // called once, from the registration made during the first post.
    nc()->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversOfATarget) {
    nc()->addObserver(&a, "x", [&](engine::Ref*) { calls.push_back("ax"); });
    nc()->addObserver(&a, "y", [&](engine::Ref*) { calls.push_back("ay"); });
    nc()->addObserver(&b, "x", [&](engine::Ref*) { calls.push_back("bx"); });
    // The result counts registrations, not names or observers: a was registered under "x" and "y",
    // which makes two.
    EXPECT_EQ(nc()->removeAllObservers(&a), 2u);
    nc()->postNotification("x");
    nc()->postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"bx"}));
    EXPECT_EQ(nc()->observerCount("x"), 1u);
    nc()->removeObserver(&b, "missing");  // harmless
    EXPECT_EQ(nc()->observerCount("x"), 1u);
}

}  // namespace
