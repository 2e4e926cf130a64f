#pragma once
// A turret fixed on the map: dormant from the level's start until the wave script wakes it, then
// it counts down its wait, comes out, shoots at the hero within its attack distance on the attack
// clip's key frames, takes the hero's bullets and rocket blasts, and once dead stays on the map in
// its last clip. Its table entry gives its stats; it gets no difficulty adds.
#include <cstdint>
#include <string>

#include "actors/Sp01.h"

enum TurretState : int32_t {
    kTurretDormant = 0,
    kTurretCountingDown = 1,
    kTurretAttacking = 2,
    kTurretDying = 3,
    kTurretStanding = 4,
    kTurretComingOut = 5,
    kTurretHurt = 6,
    kTurretGone = 7,
    // Built, not yet initialised.
    kTurretUnset = 20,
};

class Turret : public Sp01 {
public:
    // A new turret armed from the enemy-table entry `tableName`; null when init fails.
    static Turret* create(const std::string& tableName);

    // The director's per-frame call.
    void update(float dt) override;
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override;
    void animationDone(MigSpriteNode* node) override;
    virtual bool init(const std::string& tableName);
    // Dormant, counting down, coming out, dying, gone, finished, or at a map edge.
    virtual bool bCanNotHurtPT() const;
    virtual void changeToHurt(int32_t source) override;

    void setEnemyInfo(const EnemyInfoEntry& info) override;
    // The wave script's wake-up of a dormant turret: count `waitFrames` frames, then come out.
    void activeThisTurret(float waitFrames);

    int32_t getTurretState() const { return m_eTurretState; }
    void setTurretState(int32_t state) { m_eTurretState = state; }
    float getCountdown() const { return m_fCountdown; }
    int32_t getAttackDistance() const { return m_nAttackDis; }
    // States whose turret lies under the actors.
    bool isLaidUnder() const {
        return m_eTurretState == kTurretDormant || m_eTurretState == kTurretGone || m_eTurretState == kTurretUnset;
    }

protected:
    Turret() = default;
    using Sp01::init;
    void playClip(const char* clip, uint32_t loops, int32_t state);
    // The current frame's attack or body box on the map (the last one when no frame shows).
    engine::Rect boxOfCurrentFrame(bool attackBox) const;

private:
    int32_t m_nAttackDis = 0;
    int32_t m_eTurretState = kTurretUnset;
    float m_fCountdown = 0.0f;
};
