#pragma once
// The daily tasks: renews the five task slots of the game state once per new day and counts game
// events towards them. No data of its own.

// Events counted by the tasks; task id / 3 is the event kind.
enum TaskEventType {
    TaskEvent_KillEnemy = 0,
    TaskEvent_KillBoss = 1,
    TaskEvent_GradeS = 2,
    TaskEvent_GunUpgrade = 3,
    TaskEvent_BombKill = 4,
    TaskEvent_SkillUpgrade = 5,
};

class GameTask {
public:
    // Creating it runs initTodayTask once.
    static GameTask* shared();
    static void purgeShared();

    // Renews the tasks when the day number changed; saves in every case.
    void initTodayTask();
    // Counts one event on the running slots of its group; does not save.
    void updateData(int event);
    bool isHasCompleteTask() const;

private:
    GameTask() = default;
    static GameTask* s_pShared;
};
