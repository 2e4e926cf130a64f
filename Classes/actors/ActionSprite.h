#pragma once
// The base of every actor on the battle map (hero, bullets, pickups, enemies, turrets): its kind
// number, the pause flag its owner's per-frame logic honours, and the short prompts that float
// above it and move with it.
#include <cstdint>

#include "engine/core/Node.h"

// Type codes of showPromptOnBody.
enum BodyPromptType : int32_t {
    kPromptDodge = 101,
    kPromptCritical = 102,
    kPromptCoinLoss = 103,
    kPromptDamage = 105,
    kPromptCoinGain = 106,
};

class ActionSprite : public engine::Node {
public:
    ENGINE_CREATE_FUNC(ActionSprite)

    virtual int32_t getm_nClass_Id() const { return m_nClass_Id; }
    virtual void setm_nClass_Id(int32_t id) { m_nClass_Id = id; }
    virtual bool getm_bPauseUpdate() const { return m_bPauseUpdate; }
    virtual void setm_bPauseUpdate(bool pause) { m_bPauseUpdate = pause; }

    bool init() override { return true; }

    void continueUpdate() { setm_bPauseUpdate(false); }
    // Builds the prompt of that type above the actor; other codes do nothing.
    void showPromptOnBody(int32_t type, int32_t value);
    // End of the dodge, critical and coin-loss sequences.
    void promptDoneCallBack(engine::Node* node);

    bool isCoinLossPromptShown() const { return m_bCoinLossShown; }

protected:
    ActionSprite() = default;

    int32_t m_nClass_Id = 0;
    bool m_bPauseUpdate = false;

private:
    void showIconPrompt(const char* frame, bool together, float riseTo);
    void showCoinLoss(int32_t value);
    void showCoinGain(int32_t value);

    bool m_bCoinLossShown = false;
};
