#pragma once
// The store hub's skills tab: the nine skills in a grid of three by three with their grades, and
// the selected skill's details with the prices of its next grade. One button raises the selected
// skill a grade, paying coins and gems at once.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine
class SpriteButton;
class UILoadingi;

class SkillUpdateView : public engine::Layer {
public:
    static constexpr int kSkillCount = 9;
    // Tags of the grid pieces: skill i's icon is i, its lock 10 + i, and so on up to 70 + i.
    static constexpr int kIconTag = 0;
    static constexpr int kLockTag = 10;
    static constexpr int kLevelCaptionTag = 20;
    static constexpr int kGradeCounterTag = 30;
    static constexpr int kSkillButtonTag = 40;
    static constexpr int kNameTag = 50;
    static constexpr int kRingTag = 60;
    static constexpr int kFrameTag = 70;
    static constexpr engine::Color3B kGreyTint{166, 166, 166};

    ENGINE_CREATE_FUNC(SkillUpdateView)

    // Own operations, in slot order (a plain store).
    virtual SpriteButton* getm_pBtnUpdate() const { return m_pBtnUpdate; }
    virtual void setm_pBtnUpdate(SpriteButton* button) { m_pBtnUpdate = button; }

    bool init() override;
    // Redraws the grid and the detail area.
    void updateSkillBtn();

    void onSkillPressed_0(engine::Ref* sender);
    void onSkillPressed_1(engine::Ref* sender);
    void onSkillPressed_2(engine::Ref* sender);
    void onSkillPressed_3(engine::Ref* sender);
    void onSkillPressed_4(engine::Ref* sender);
    void onSkillPressed_5(engine::Ref* sender);
    void onSkillPressed_6(engine::Ref* sender);
    void onSkillPressed_7(engine::Ref* sender);
    void onSkillPressed_8(engine::Ref* sender);
    void onUpdatePressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);

    // The whole-number prices of the skill's next grade.
    static int32_t coinPriceOf(int skill);
    static int32_t gemPriceOf(int skill);
    static const char* iconFrame(int skill);
    static const char* nameFrame(int skill);

    // For the hub and tests.
    int getSelectedSkill() const { return m_nSelected; }
    engine::Sprite* getTitleSprite() const { return m_pTitle; }
    engine::Sprite* getInfoSprite() const { return m_pInfo; }
    engine::Sprite* getNextCaption() const { return m_pNextCaption; }
    engine::LabelBMFont* getCurrentLabel() const { return m_pCurrentValue; }
    engine::LabelBMFont* getNextLabel() const { return m_pNextValue; }
    engine::Sprite* getCoinIcon() const { return m_pCoinIcon; }
    UILoadingi* getCoinCounter() const { return m_pCoinPrice; }
    engine::Sprite* getGemIcon() const { return m_pGemIcon; }
    UILoadingi* getGemCounter() const { return m_pGemPrice; }

protected:
    SkillUpdateView() = default;

private:
    void select(int skill);
    int maxGradeOf(int skill) const;

    SpriteButton* m_pBtnUpdate = nullptr;
    int m_nSelected = 0;
    engine::Sprite* m_pTitle = nullptr;
    engine::Sprite* m_pInfo = nullptr;
    engine::Sprite* m_pCurrentCaption = nullptr;
    engine::LabelBMFont* m_pCurrentValue = nullptr;
    engine::Sprite* m_pNextCaption = nullptr;
    engine::LabelBMFont* m_pNextValue = nullptr;
    engine::Sprite* m_pCoinIcon = nullptr;
    UILoadingi* m_pCoinPrice = nullptr;
    engine::Sprite* m_pGemIcon = nullptr;
    UILoadingi* m_pGemPrice = nullptr;
};
