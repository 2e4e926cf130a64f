#pragma once
// The player's hero on the map: hit points, hits taken in this battle, the timed protection
// state and the low-health warning. Movement, facing and animation fill in here.
#include <cstdint>

#include "actors/ActionSprite.h"

class Hero : public ActionSprite {
public:
    ENGINE_CREATE_FUNC(Hero)
    static constexpr float kStartHP = 100.0f;
    static constexpr float kProtectionSeconds = 3.0f;

    virtual float getm_fHP() const { return m_fHP; }
    virtual void setm_fHP(float hp) { m_fHP = hp; }
    virtual float getm_fMaxHP() const { return m_fMaxHP; }
    virtual void setm_fMaxHP(float hp) { m_fMaxHP = hp; }
    virtual int32_t getm_nHasGetHurtNum() const { return m_nHasGetHurtNum; }
    virtual void setm_nHasGetHurtNum(int32_t n) { m_nHasGetHurtNum = n; }

    bool init() override;
    // The battle layer's H step.
    void update(float dt) override;

    // Only state 0 (the 3-second protection) exists.
    void initAllHeroState() { m_fHeroState0 = -1.0f; }
    void addOneHeroState(int32_t index);
    void updateHeroState(float dt);
    bool isHeroHasAHeroState(int32_t index) const { return index == 0 && m_fHeroState0 >= 0.0f; }
    // The HUD's green bar blinks while HP is at most 70 % of the maximum.
    void doHPAction();
    bool isLowHealthWarningOn() const { return m_bLowHealthBlink; }

protected:
    Hero() = default;

private:
    float m_fHP = kStartHP;
    float m_fMaxHP = kStartHP;
    int32_t m_nHasGetHurtNum = 0;
    float m_fHeroState0 = -1.0f;
    bool m_bLowHealthBlink = false;
};
