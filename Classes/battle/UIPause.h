#pragma once
// The battle's pause dialog: quit, music and effect switches, the control mode and continue,
// over a battle scene the HUD paused before adding it. The switches and the mode are not saved.
#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SpriteButton;

namespace battledialog {
// The frame both battle dialogs share: the dark shade, the panel, the strip and the title.
void addFrame(DiTranslation* dialog, const char* titleFrame);
// A button with a caption picture at its centre, 3 px up (the caption may be missing).
SpriteButton* addCaptionedButton(DiTranslation* dialog, const char* tag, const char* frame, const char* caption,
                                 const engine::Vec2& position, int depth, engine::SelMenuHandler handler);
// Removes the dialog at once without ending the call that asked for it.
void removeNow(engine::Node* dialog);
}  // namespace battledialog

class UIPause : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(UIPause)
    bool init() override;

    // Mode picture and the two off marks follow the current settings.
    void updateView();

    void onReturnToMainMenuPressed(engine::Ref* sender);
    void onm_pAudioMusicSpPressed(engine::Ref* sender);
    void onm_pAudioEffectSpPressed(engine::Ref* sender);
    void onGameModePressed(engine::Ref* sender);
    void onContinuePressed(engine::Ref* sender);

    SpriteButton* getModeButton() const { return m_pModeButton; }
    engine::Sprite* getEffectOffMark() const { return m_pEffectOff; }
    engine::Sprite* getMusicOffMark() const { return m_pMusicOff; }

protected:
    UIPause() = default;

private:
    SpriteButton* m_pModeButton = nullptr;
    engine::Sprite* m_pEffectOff = nullptr;
    engine::Sprite* m_pMusicOff = nullptr;
};
