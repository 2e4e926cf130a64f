#pragma once
// One campaign level's record, as kept in the game state and the save file.
#include <cstdint>

struct StageRecord {
    int32_t m_nUnClock = 0;         // 1 = unlocked
    int32_t m_nHeroHurtNum = -1;    // fewest hero hits in a won run; -1 = never won
    int32_t m_nHasGiveJiangli = 0;  // 1 = first-clear reward paid
};
