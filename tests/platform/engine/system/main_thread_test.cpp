/*
 * Checks the queue that carries callbacks from other threads to the one that drains it. post()
 * only stores a callback, drain() runs what was stored and returns how many ran, and clear()
 * discards it. The queue is static and shared by the tests, so the fixture empties it around them.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/system/MainThread.h"

namespace {

class MainThreadTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThread::clear(); }
    void TearDown() override { engine::MainThread::clear(); }
};

TEST_F(MainThreadTest, DrainRunsPostedCallbacksInOrder) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) engine::MainThread::post([&seen, i] { seen.push_back(i); });
    EXPECT_TRUE(seen.empty()) << "posting must not run anything";
    EXPECT_EQ(engine::MainThread::drain(), 5u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    // Zero here shows that a callback is removed once run.
    EXPECT_EQ(engine::MainThread::drain(), 0u);
}

TEST_F(MainThreadTest, CallbackPostingAgainRunsInTheNextDrain) {
    std::vector<std::string> seen;
    engine::MainThread::post([&] {
        seen.push_back("first");
        engine::MainThread::post([&] { seen.push_back("again"); });
    });
    engine::MainThread::post([&] { seen.push_back("second"); });
    // "again" is posted while this drain is running and must wait, which keeps a callback that
    // reposts itself from trapping the drain in a loop.
    engine::MainThread::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(engine::MainThread::pending(), 1u);
    engine::MainThread::drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "again"}));
}

TEST_F(MainThreadTest, PostsFromManyThreadsAllArriveAndKeepPerThreadOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // The posting threads never touch these vectors; only the callbacks do, inside the drain on
    // this thread, so no lock is needed.
    std::vector<std::vector<int>> perThread(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &perThread] {
            for (int i = 0; i < kEach; ++i)
                engine::MainThread::post([t, i, &perThread] { perThread[t].push_back(i); });
        });
    }
    // Joined before draining, so all 4 * 500 = 2000 posts are in the queue and the count can be
    // exact.
    for (auto& th : threads) th.join();
    EXPECT_EQ(engine::MainThread::drain(), static_cast<size_t>(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(perThread[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(perThread[t][i], i);
    }
}

TEST_F(MainThreadTest, ClearDropsQueuedWork) {
    bool ran = false;
    engine::MainThread::post([&] { ran = true; });
    engine::MainThread::clear();
    EXPECT_EQ(engine::MainThread::drain(), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
