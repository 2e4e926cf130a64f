#pragma once
// The constant task table: rows by event kind in groups of three (id / 3 is the TaskEventType).
#include <array>
#include <cstdint>

struct TaskTableRow {
    int32_t m_nTarget;
    int32_t m_nCoins;
    int32_t m_nGems;
};

inline constexpr int kTaskTableSize = 18;
inline constexpr std::array<TaskTableRow, kTaskTableSize> kTaskTable = {{
    {500, 500, 0},
    {1000, 1000, 0},
    {3000, 0, 4},  // enemy killed
    {2, 500, 0},
    {5, 1200, 0},
    {10, 0, 2},  // boss killed
    {3, 500, 0},
    {5, 1000, 0},
    {10, 0, 2},  // S grade
    {1, 0, 1},
    {2, 0, 2},
    {3, 0, 4},  // gun upgrade
    {100, 600, 0},
    {200, 1200, 0},
    {500, 2000, 0},  // bomb kill
    {1, 800, 0},
    {2, 0, 1},
    {3, 0, 2},  // skill upgrade
}};
// Drawn by rand() % 8 and rand() % 10.
inline constexpr std::array<int32_t, 8> kHardTaskPool = {16, 17, 5, 2, 8, 9, 10, 11};
inline constexpr std::array<int32_t, 10> kNormalTaskPool = {0, 1, 3, 4, 6, 7, 12, 13, 14, 15};
