#pragma once
// One of the five daily tasks of the day, six int32 in save-file order.
#include <cstdint>

struct DailyTaskSlot {
    static constexpr int32_t kStateClaimable = 0;
    static constexpr int32_t kStateRunning = 1;
    static constexpr int32_t kStateClaimed = 2;

    int32_t m_nTaskID = 1;    // row of the task table, 0-17
    int32_t m_nState = 1;     // 1 running, 0 claimable, 2 claimed
    int32_t m_nProgress = 1;  // events counted so far
    int32_t m_nTarget = 1;    // events needed
    int32_t m_nCoins = 1;     // coin reward
    int32_t m_nGems = 1;      // gem reward
};
