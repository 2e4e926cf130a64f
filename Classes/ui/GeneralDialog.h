#pragma once
// The game's small yes/no dialogs, and the won-battle dialog. A screen creates one, calls one
// initialiser with itself as target and two of its handlers, and adds it over itself. The left
// button calls the first handler at once; the right button opens the offer page first and the
// second handler runs when that page closes (onNextLive). The handlers close the dialog.
#include <cstdint>
#include <string>

#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SpriteButton;
class UILoadingi;

class GeneralDialog : public DiTranslation {
public:
    static constexpr int kOfferPageDepth = 10000;
    static constexpr int kSpotlightTag = 102;

    ENGINE_CREATE_FUNC(GeneralDialog)
    bool init() override;

    // kind 0: starting without a gun; kind 1: the quit confirmation.
    bool initCannotGamingWithoutGunDialog(engine::Ref* target, engine::SelMenuHandler first,
                                          engine::SelMenuHandler second, int kind);
    bool initBuyJiaTeLinDialog(engine::Ref* target, engine::SelMenuHandler first,
                               engine::SelMenuHandler second);
    bool initUnClockPlayerDialog(engine::Ref* target, engine::SelMenuHandler first,
                                 engine::SelMenuHandler second);
    bool initWhetherBuyGunDialog(engine::Ref* target, engine::SelMenuHandler first,
                                 engine::SelMenuHandler second, int gemPrice, int coinPrice);
    bool initGunHasNotUnClock(engine::Ref* target, engine::SelMenuHandler first,
                              engine::SelMenuHandler second, int difficulty, int chapter, int level);
    // Grades the battle by the hero's hits, unlocks the level's gun and pays the reward.
    bool initGameWinDialog(engine::Ref* target, engine::SelMenuHandler first, engine::SelMenuHandler second,
                           int hits);

    void onFirstPressed(engine::Ref* sender);
    void onSecondPressed(engine::Ref* sender);
    // Called by the offer page when it closes.
    void onNextLive();

    // The won-battle grade table.
    struct WinReward {
        const char* gradeFrame;
        int32_t coins;
        int32_t gems;
        float coinRate;
    };
    static WinReward winRewardForHits(int hits);
    // The name picture of a gun in the unlock line ("zi_bu02.png"); empty for no gun.
    static std::string gunNameFrame(int gun);

    // For tests and the screens.
    SpriteButton* getLeftButton() const { return m_pLeftButton; }
    SpriteButton* getRightButton() const { return m_pRightButton; }
    UILoadingi* getCoinCounter() const { return m_pCoinCounter; }
    UILoadingi* getGemCounter() const { return m_pGemCounter; }
    engine::Ref* getTarget() const { return m_pTarget; }

protected:
    GeneralDialog() = default;

private:
    void setHandlers(engine::Ref* target, engine::SelMenuHandler first, engine::SelMenuHandler second);
    // The box, the two buttons (label frames may be empty) and the pop-in; returns false only when
    // no button could be made at all.
    void layOutCommon(const char* leftFrame, const char* leftLabel, const char* rightFrame,
                      const char* rightLabel);
    SpriteButton* makeButton(const char* frame, const char* label, const engine::Vec2& position, int depth,
                             float labelRise, engine::SelMenuHandler handler);
    engine::Sprite* addPicture(const char* frame, const engine::Vec2& position, int depth);
    UILoadingi* addCounter(const char* atlas, int cellWidth, int cellHeight, const engine::Vec2& position,
                           const engine::Vec2& anchor, int depth);
    void popIn();

    engine::SelMenuHandler m_pFirstHandler = nullptr;
    engine::SelMenuHandler m_pSecondHandler = nullptr;
    [[maybe_unused]] engine::SelMenuHandler m_pThirdHandler = nullptr;  // kept for the record layout; no form uses it
    engine::Ref* m_pTarget = nullptr;  // the screen that opened the dialog; not owned
    [[maybe_unused]] engine::SelMenuHandler m_pFourthHandler = nullptr;

    SpriteButton* m_pLeftButton = nullptr;
    SpriteButton* m_pRightButton = nullptr;
    UILoadingi* m_pCoinCounter = nullptr;
    UILoadingi* m_pGemCounter = nullptr;
};
