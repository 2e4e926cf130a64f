/*
 * Checks how the five daily tasks are drawn, kept, counted and reported, and how the daily bonus
 * is paid. The task slots live in UISetLayerb and are saved with it, while GameTask compares the
 * stored day number with today's when it is created and rolls new tasks if they differ. Tests
 * therefore purge GameTask and call shared() again to run that check under another date. Clock and
 * random draws are scripted, so the results are exact. A slot's state is 1 while running, 0 when
 * claimable and 2 once claimed.
 */
#include <set>

#include "StateFixture.h"
#include "state/TaskTableRow.h"
#include "state/Tools.h"

namespace statetest {
namespace {

using DailyTasks = StateTest;

// Slot order is kept, because the slot's position decides which pool its task comes from.
std::vector<int> ids(const UISetLayerb* s) {
    std::vector<int> out;
    for (const DailyTaskSlot& t : s->m_aTasks) out.push_back(t.m_nTaskID);
    return out;
}

// Even slots draw from the hard pool and odd slots from the normal one. A draw that gives an id
// already taken is thrown away and repeated.
TEST_F(DailyTasks, RollingRedrawsDuplicatesInTheHardNormalPattern) {
    UISetLayerb* s = UISetLayerb::shared();
    // hard 0 -> 16; normal 0 -> 0; hard 0 -> 16 taken, 9 -> 1 -> 17; normal 10 -> 0 taken, 1 -> 1;
    // hard 16 -> 16 taken, 2 -> 5.
    engine::Random::script({0, 0, 0, 9, 10, 1, 16, 2});
    s->resetAllTask();
    // All eight draws must be used: five that were kept and three that hit a taken id. A leftover
    // would mean that a duplicate was accepted.
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    EXPECT_EQ(ids(s), (std::vector<int>{16, 0, 17, 1, 5}));
    for (const DailyTaskSlot& t : s->m_aTasks) {
        const TaskTableRow& row = kTaskTable[static_cast<size_t>(t.m_nTaskID)];
        EXPECT_EQ(t.m_nState, 1);
        EXPECT_EQ(t.m_nProgress, 0);
        EXPECT_EQ(t.m_nTarget, row.m_nTarget);
        EXPECT_EQ(t.m_nCoins, row.m_nCoins);
        EXPECT_EQ(t.m_nGems, row.m_nGems);
    }
    EXPECT_EQ(s->m_aTasks[2].m_nTarget, 3);
    EXPECT_EQ(s->m_aTasks[2].m_nGems, 2);
}

TEST_F(DailyTasks, RandomRollsAreAlwaysDistinctAndFromTheirPools) {
    UISetLayerb* s = UISetLayerb::shared();
    const std::set<int> hard(kHardTaskPool.begin(), kHardTaskPool.end());
    const std::set<int> normal(kNormalTaskPool.begin(), kNormalTaskPool.end());
    // Two hundred seeds exercise the redraw on many different sequences. A set of five ids per
    // roll means that no id occurs twice.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::seed(seed);
        s->resetAllTask();
        const std::vector<int> got = ids(s);
        EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 5u);
        for (size_t slot = 0; slot < 5; ++slot)
            EXPECT_TRUE((slot % 2 == 0 ? hard : normal).count(got[slot]))
                << "slot " << slot << " id " << got[slot];
    }
}

// A new game carries day 5700 and a fixed set of tasks, so the first GameTask of a later day has
// to replace them, store the day and save once.
TEST_F(DailyTasks, NewDayRollsSameDayKeeps) {
    UISetLayerb* s = bootNewGame();
    EXPECT_EQ(s->m_lDayNum, 5700);
    EXPECT_EQ(ids(s), (std::vector<int>{9, 13, 17, 6, 5}));
    const int saves = logCount("file isOK");
    GameTask::shared();
    EXPECT_EQ(s->m_lDayNum, Tools::dayNow());
    EXPECT_TRUE(s->getm_bIsShowGameTask());
    EXPECT_EQ(logCount("file isOK"), saves + 1);
    for (const DailyTaskSlot& t : s->m_aTasks) EXPECT_EQ(t.m_nState, 1);

    // A restart the same day keeps the tasks and their progress.
    s->m_aTasks[1].m_nProgress = 3;
    const std::vector<int> rolled = ids(s);
    GameRecord::SaveGameProgress();
    purgeGame();
    UISetLayerb* again = UISetLayerb::shared();
    // The load must come before GameTask::shared(), so that the day check sees the saved day
    // number and finds that nothing has changed.
    GameRecord::LoadGameProgress();
    GameTask::shared();
    EXPECT_EQ(ids(again), rolled);
    EXPECT_EQ(again->m_aTasks[1].m_nProgress, 3);
    EXPECT_FALSE(again->getm_bIsShowGameTask());
    EXPECT_TRUE(logContains("file isOK"));
}

// Months count as 30 days, so January 31 (30 + 31) and February 1 (60 + 1) both come to 61. To the
// day check they are the same day; February 2 gives 62 and rolls.
TEST_F(DailyTasks, FirstOfMonthAfterThirtyFirstKeepsTasks) {
    engine::Clock::setFixed(unixOf(2026, 1, 31), 0, 0);
    UISetLayerb* s = UISetLayerb::shared();
    GameTask::shared();
    const std::vector<int> jan = ids(s);
    s->m_aTasks[0].m_nProgress = 7;
    GameTask::purgeShared();
    engine::Clock::setFixed(unixOf(2026, 2, 1), 0, 0);
    // Cleared by hand, so that a true flag further down can come only from a GameTask created
    // after this point.
    s->setm_bIsShowGameTask(false);
    GameTask::shared();
    EXPECT_EQ(ids(s), jan);
    EXPECT_EQ(s->m_aTasks[0].m_nProgress, 7);
    EXPECT_FALSE(s->getm_bIsShowGameTask());
    GameTask::purgeShared();
    engine::Clock::setFixed(unixOf(2026, 2, 2), 0, 0);
    GameTask::shared();
    EXPECT_TRUE(s->getm_bIsShowGameTask());
    EXPECT_EQ(s->m_aTasks[0].m_nProgress, 0);
}

TEST_F(DailyTasks, CountingTouchesOnlyRunningSlotsOfTheGroup) {
    UISetLayerb* s = UISetLayerb::shared();
    GameTask* tasks = GameTask::shared();
    // Filled in after GameTask::shared(), since creating it can roll new tasks over these. The
    // fields of a slot are id, state, progress, target, coins and gems.
    s->m_aTasks = {{{0, 1, 0, 2, 500, 0},     // running, event 0
                    {1, 0, 5, 5, 1000, 0},    // claimable: not counted
                    {2, 2, 9, 9, 0, 4},       // claimed: not counted
                    {3, 1, 0, 2, 500, 0},     // another group
                    {9, 1, 0, 1, 0, 1}}};     // target 1, event 3
    EXPECT_TRUE(tasks->isHasCompleteTask());  // slot 1
    tasks->updateData(TaskEvent_KillEnemy);
    EXPECT_EQ(s->m_aTasks[0].m_nProgress, 1);
    EXPECT_EQ(s->m_aTasks[0].m_nState, 1);
    EXPECT_EQ(s->m_aTasks[1].m_nProgress, 5);
    EXPECT_EQ(s->m_aTasks[2].m_nProgress, 9);
    EXPECT_EQ(s->m_aTasks[3].m_nProgress, 0);
    tasks->updateData(TaskEvent_KillEnemy);
    // The second event brings progress to the target of 2, and the slot turns claimable in that
    // same call.
    EXPECT_EQ(s->m_aTasks[0].m_nState, 0);
    EXPECT_EQ(s->m_aTasks[0].m_nProgress, 2);
    tasks->updateData(TaskEvent_KillEnemy);
    EXPECT_EQ(s->m_aTasks[0].m_nProgress, 2);  // claimable now: no more counting
    // With a target of 1, one event completes slot 4. Slot 3 keeps running, as it belongs to
    // neither event.
    tasks->updateData(TaskEvent_GunUpgrade);
    EXPECT_EQ(s->m_aTasks[4].m_nState, 0);
    EXPECT_EQ(s->m_aTasks[3].m_nState, 1);
}

// State 2 has a higher number than running but is already claimed, so it must not count. Only
// state 0 does.
TEST_F(DailyTasks, ClaimableSlotIsReported) {
    UISetLayerb* s = UISetLayerb::shared();
    GameTask* tasks = GameTask::shared();
    for (DailyTaskSlot& t : s->m_aTasks) t.m_nState = 1;
    EXPECT_FALSE(tasks->isHasCompleteTask());
    s->m_aTasks[3].m_nState = 2;
    EXPECT_FALSE(tasks->isHasCompleteTask());
    s->m_aTasks[4].m_nState = 0;
    EXPECT_TRUE(tasks->isHasCompleteTask());
}

using DailyBonus = StateTest;

// The bonus adds 2000 coins and 15 gems to a new game's 2000 and 5. The changes are written with a
// single save, so the payment and the next due time reach the file together.
TEST_F(DailyBonus, PaysOnceADayAndSavesOnce) {
    UISetLayerb* s = bootNewGame();
    const int saves = logCount("file isOK");
    ASSERT_TRUE(s->isDailyBonusDue());
    EXPECT_TRUE(s->grantDailyBonus());
    EXPECT_EQ(logCount("file isOK"), saves + 1);
    EXPECT_EQ(s->getCoinsValue(), 4000);
    EXPECT_EQ(s->getGemsValue(), 20);
    EXPECT_EQ(s->m_nChoujiangNum, 1);
    EXPECT_EQ(s->m_nFuhuoNum, 1);
    // Despite its name, millisecondNow returns seconds, so one unit here is 1000 seconds and the
    // wait of 86 units is 86000 seconds, a little under a day. The division also makes the value
    // fit an int32: about 64 million instead of 64 billion.
    const int32_t now = static_cast<int32_t>(Tools::millisecondNow() / 1000);
    EXPECT_EQ(s->m_nNextDailyBonusTime, now + 86);

    // All of it reached the file.
    purgeGame();
    GameRecord::LoadGameProgress();
    UISetLayerb* loaded = UISetLayerb::shared();
    EXPECT_EQ(loaded->getCoinsValue(), 4000);
    EXPECT_EQ(loaded->m_nChoujiangNum, 1);
    EXPECT_EQ(loaded->m_nNextDailyBonusTime, now + 86);

    EXPECT_FALSE(loaded->grantDailyBonus());
    // 43200 seconds are about 43 units, half of the wait. With the next 13 hours it comes to 90000
    // seconds, which is past the 86 units.
    engine::Clock::advance(12 * 3600);
    EXPECT_FALSE(loaded->grantDailyBonus());
    EXPECT_EQ(loaded->getCoinsValue(), 4000);
    engine::Clock::advance(13 * 3600);  // 90 units after the payment
    EXPECT_TRUE(loaded->grantDailyBonus());
    EXPECT_EQ(loaded->getCoinsValue(), 6000);
}

// The next due time is set from the present, not from the old due time. Adding 86 to 1000 would
// leave the bonus due again at once, and it would pay for each missed period.
TEST_F(DailyBonus, LongAbsencePaysOnce) {
    UISetLayerb* s = bootNewGame();
    s->m_nNextDailyBonusTime = 1000;  // long ago
    EXPECT_TRUE(s->grantDailyBonus());
    EXPECT_FALSE(s->grantDailyBonus());
    EXPECT_EQ(s->m_nChoujiangNum, 1);
}

TEST_F(DailyBonus, CurrencyClampHolds) {
    UISetLayerb* s = bootNewGame();
    // Leaves room for 647 more coins, so the bonus of 2000 would overflow an int. The sum has to
    // stop at the largest int instead of turning negative.
    s->setCoinsValue(2147483000);
    EXPECT_TRUE(s->grantDailyBonus());
    EXPECT_EQ(s->getCoinsValue(), 2147483647);
}

}  // namespace
}  // namespace statetest
