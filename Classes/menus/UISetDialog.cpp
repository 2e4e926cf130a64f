/*
 * Builds the settings panel and turns button presses into changes of shared state. init lays out
 * the pictures, the buttons and one badge for each sound button; the handlers then write to the
 * UISetLayerb and MusicHelper singletons, not to the dialog. After such a write the handler calls
 * updateView, which reads both singletons back and redraws, so the dialog holds no copy of a
 * setting that could go stale. The return button changes no setting and only starts the fade.
 */
#include "menus/UISetDialog.h"

#include "app/MusicHelper.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "UISetDialog";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kModeAuto = "an_zt_zdsd.png";
constexpr const char* kModeSticks = "an_zt_zdmz.png";
constexpr const char* kOffBadge = "an_zt_yx02.png";

void click() { MusicHelper::shared()->playEffect(kClick); }

// The off badge sits in the button's top-left corner.
engine::Sprite* addBadge(SpriteButton* button) {
    // y counts up from the button's bottom edge, so the offset is taken from its height: a button
    // 100 high puts the badge at y 53. A button that could not be made gets no badge, and
    // updateView tolerates the null.
    if (!button) return nullptr;
    return dialogpieces::addPicture(button, kTag, kOffBadge,
                                    engine::Vec2{47.0f, button->getContentSize().height - 47.0f}, 0);
}

}  // namespace

bool UISetDialog::init() {
    if (!DiTranslation::init()) return false;
    dialogpieces::addShade(this, 150, 900.0f, 600.0f, -2);
    dialogpieces::addPicture(this, kTag, "bgkuang_guanqia.png", {400.0f, 240.0f}, -1);
    dialogpieces::addPicture(this, kTag, "fenggexiao_jiesuan.png", {400.0f, 299.5f}, 1);
    dialogpieces::addPicture(this, kTag, "zi_shezhi.png", {393.5f, 338.0f}, 1);

    m_pModeButton = dialogpieces::addButton(this, kTag, kModeAuto, {549.0f, 211.0f}, 1, this,
                                            ENGINE_MENU_SELECTOR(UISetDialog::onGameModePressed), true);
    m_pEffectButton = dialogpieces::addButton(this, kTag, "an_zt_yx.png", {405.0f, 211.0f}, 1, this,
                                              ENGINE_MENU_SELECTOR(UISetDialog::onm_pAudioEffectSpPressed), false);
    m_pEffectOffBadge = addBadge(m_pEffectButton);
    m_pMusicButton = dialogpieces::addButton(this, kTag, "an_zt_yy.png", {261.0f, 211.0f}, 1, this,
                                             ENGINE_MENU_SELECTOR(UISetDialog::onm_pAudioMusicSpPressed), false);
    m_pMusicOffBadge = addBadge(m_pMusicButton);
    m_pCloseButton = dialogpieces::addButton(this, kTag, "jf_an_fanhui.png", {580.0f, 335.5f}, 1, this,
                                             ENGINE_MENU_SELECTOR(UISetDialog::onReturnToMainMenuPressed), true);
    // Listed one by one: a button that could not be made must not end the list early.
    for (SpriteButton* button : {m_pCloseButton, m_pModeButton, m_pEffectButton, m_pMusicButton})
        if (button) addDelegate(button, nullptr);

    // init does not call updateView itself. Until this callback runs, the mode button shows
    // kModeAuto whatever mode is stored.
    dialogpieces::popIn(this, [this] { updateView(); });
    return true;
}

void UISetDialog::updateView() {
    const int32_t mode = UISetLayerb::shared()->m_nControlMode;
    // A mode other than 0 or 1 gives no frame name, and the button then keeps the frame it has.
    const char* frame = mode == 0 ? kModeAuto : mode == 1 ? kModeSticks : nullptr;
    if (frame && m_pModeButton) {
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame))
            m_pModeButton->setNormalFrame(f);
    }
    MusicHelper* audio = MusicHelper::shared();
    if (m_pEffectOffBadge) m_pEffectOffBadge->setVisible(!audio->getm_bPlayEffect());
    if (m_pMusicOffBadge) m_pMusicOffBadge->setVisible(!audio->getm_bPlayMusic());
}

void UISetDialog::onGameModePressed(engine::Ref*) {
    click();
    // A reference, so the assignments below change the shared game state directly. A mode other
    // than 0 or 1 is left as it is.
    int32_t& mode = UISetLayerb::shared()->m_nControlMode;
    if (mode == 0) {
        mode = 1;
    } else if (mode == 1) {
        mode = 0;
    }
    updateView();
}

void UISetDialog::onm_pAudioEffectSpPressed(engine::Ref*) {
    click();
    MusicHelper* audio = MusicHelper::shared();
    audio->setm_bPlayEffect(!audio->getm_bPlayEffect());
    updateView();
}

void UISetDialog::onm_pAudioMusicSpPressed(engine::Ref*) {
    click();
    MusicHelper* audio = MusicHelper::shared();
    audio->setm_bPlayMusic(!audio->getm_bPlayMusic());
    updateView();
    // Read after the flip, so this is the new value: with music on, the press stores false,
    // updateView shows the badge, and pauseMusic is called.
    if (audio->getm_bPlayMusic()) {
        audio->resumeMusic();
    } else {
        audio->pauseMusic();
    }
}

void UISetDialog::onReturnToMainMenuPressed(engine::Ref*) {
    click();
    action_fadeOut();
}

void UISetDialog::action_fadeOut() { fadeOutAndRemove(0.1f); }
