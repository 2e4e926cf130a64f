#pragma once
// The HUD's button for one full-screen skill (0 bomb, 1 freeze): a press spends one unit of the
// skill's stock, or opens the purchase offer when the stock is empty, shows a 2 s radial cool-down
// and asks the battle layer to run the skill. While cooling down the image button is disabled,
// so presses in that time are not taken.
#include <cstdint>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class ProgressTimer;
}
class SpriteButton;

enum SillButtonID : int32_t {
    kSkillButtonBomb = 0,
    kSkillButtonFreeze = 1,
};

class SkillButton : public engine::Node {
public:
    static constexpr int kReadyPulseTag = 10000;
    static constexpr float kCoolDownSeconds = 2.0f;
    static constexpr int32_t kBombOfferKind = 8;
    static constexpr int32_t kFreezeOfferKind = 9;

    // Null when initialisation fails (a missing normal frame among them). The float is unused;
    // only button_normal_name is shown.
    static SkillButton* createSkillButton(float unused, const std::string& stencil_file_name,
                                          const std::string& button_normal_name,
                                          const std::string& button_click_name, SillButtonID id);

    virtual SillButtonID getm_nID() const { return m_nID; }
    virtual void setm_nID(SillButtonID id) { m_nID = id; }

    using engine::Node::init;
    bool init(float unused, const std::string& stencil_file_name, const std::string& button_normal_name,
              const std::string& button_click_name, SillButtonID id);
    void skillClickCallBack(engine::Ref* sender);
    void skillCoolDownCallBack(engine::Node* node);

    SpriteButton* getButton() const { return m_pButton; }
    engine::ProgressTimer* getCoolDownTimer() const { return m_pTimer; }
    // Enabled and pulsing.
    bool isReady() const;

protected:
    SkillButton() = default;

private:
    // Disables the button and fills the timer over the given time, then ends the cool-down.
    void startCoolDown(float seconds);

    SillButtonID m_nID = kSkillButtonBomb;
    SpriteButton* m_pButton = nullptr;       // a child
    engine::ProgressTimer* m_pTimer = nullptr;  // a child
    std::string m_sNormalFrame;
};
