#pragma once
// The settings dialog over the main menu: the battle's control mode and the two sound switches.
// It saves nothing: the mode lives in the game state and the switches in the audio helper, and all
// three are back at their defaults at every start.
#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SpriteButton;

class UISetDialog : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(UISetDialog)
    bool init() override;

    // The mode button's frame and the two off badges follow the current values.
    void updateView();

    void onGameModePressed(engine::Ref* sender);
    void onm_pAudioEffectSpPressed(engine::Ref* sender);
    void onm_pAudioMusicSpPressed(engine::Ref* sender);
    void onReturnToMainMenuPressed(engine::Ref* sender);
    void action_fadeOut();

    SpriteButton* getModeButton() const { return m_pModeButton; }
    engine::Sprite* getEffectOffBadge() const { return m_pEffectOffBadge; }
    engine::Sprite* getMusicOffBadge() const { return m_pMusicOffBadge; }
    SpriteButton* getEffectButton() const { return m_pEffectButton; }
    SpriteButton* getMusicButton() const { return m_pMusicButton; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }

private:
    SpriteButton* m_pModeButton = nullptr;
    engine::Sprite* m_pEffectOffBadge = nullptr;
    engine::Sprite* m_pMusicOffBadge = nullptr;
    // Kept to reach the buttons from tests.
    SpriteButton* m_pEffectButton = nullptr;
    SpriteButton* m_pMusicButton = nullptr;
    SpriteButton* m_pCloseButton = nullptr;
};
