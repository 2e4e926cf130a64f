/*
 * Daily tasks are renewed by comparing the current day number with the one kept in the game state,
 * and game events then move running slots towards claimable. The singleton holds no task data
 * itself, so purging it loses no progress.
 */
#include "state/GameTask.h"

#include <cstdint>

#include "state/GameRecord.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

GameTask* GameTask::s_pShared = nullptr;

GameTask* GameTask::shared() {
    if (!s_pShared) {
        s_pShared = new GameTask();
        s_pShared->initTodayTask();
    }
    return s_pShared;
}

void GameTask::purgeShared() {
    delete s_pShared;
    s_pShared = nullptr;
}

void GameTask::initTodayTask() {
    UISetLayerb* state = UISetLayerb::shared();
    const int64_t today = Tools::dayNow();
    // Any difference counts, so a clock set back to an earlier day renews the tasks too.
    if (today != state->m_lDayNum) {
        state->m_lDayNum = today;
        state->resetAllTask();
        state->setm_bIsShowGameTask(true);
    }
    GameRecord::SaveGameProgress();
}

void GameTask::updateData(int event) {
    UISetLayerb* state = UISetLayerb::shared();
    // Event 2, for example, covers task ids 6 to 8.
    const int first = 3 * event;
    for (DailyTaskSlot& slot : state->m_aTasks) {
        if (slot.m_nState == DailyTaskSlot::kStateRunning && slot.m_nTaskID >= first &&
            slot.m_nTaskID <= first + 2 && slot.m_nProgress < INT32_MAX)  // a damaged save may hold anything
            ++slot.m_nProgress;
    }
    // Slots of all groups are checked, so one whose target was already reached becomes claimable
    // on the next event of any kind.
    for (DailyTaskSlot& slot : state->m_aTasks) {
        if (slot.m_nState == DailyTaskSlot::kStateRunning && slot.m_nProgress >= slot.m_nTarget)
            slot.m_nState = DailyTaskSlot::kStateClaimable;
    }
}

bool GameTask::isHasCompleteTask() const {
    const UISetLayerb* state = UISetLayerb::shared();
    for (const DailyTaskSlot& slot : state->m_aTasks)
        if (slot.m_nState == DailyTaskSlot::kStateClaimable) return true;
    return false;
}
