/*
 * Builds the battle's pause panel with its row of five buttons, and holds helpers for battle
 * dialogs. init lays out the frame, the buttons and the off marks, then updateView fits the
 * pictures to the settings. Those settings live in the shared MusicHelper and UISetLayerb objects,
 * so each switch handler changes the shared value first and calls updateView afterwards. Continue
 * and quit both fade the dialog away, but only continue resumes the paused nodes.
 */
#include "battle/UIPause.h"

#include "app/MusicHelper.h"
#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "UIPause";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr float kCloseSeconds = 0.1f;
constexpr int kControlDepth = 1;
constexpr float kButtonY = 211.0f;
constexpr int kQuitDialogDepth = 100;

// Only 1 picks the first picture; 0 and every other value share the second, so an unexpected mode
// still gets a frame name.
const char* modeFrame(int32_t mode) {
    return mode == 1 ? "an_zt_zdsd.png" : "an_zt_zdmz.png";
}

// The off mark inside a switch, near its top left corner.
engine::Sprite* addOffMark(SpriteButton* button) {
    if (!button) return nullptr;
    const float height = button->getContentSize().height;
    // The y axis runs up from the button's bottom edge, so the distance from the top is
    // subtracted: on a button 100 high the mark sits at (47, 53).
    return dialogpieces::addPicture(button, kTag, "an_zt_yx02.png", engine::Vec2{47.0f, height - 47.0f}, 1);
}

}  // namespace

namespace battledialog {

void addFrame(DiTranslation* dialog, const char* titleFrame) {
    dialogpieces::addShade(dialog, 150, 900.0f, 600.0f, -2);
    dialogpieces::addPicture(dialog, kTag, "bgkuang_guanqia.png", engine::Vec2{400.0f, 240.0f}, -1);
    dialogpieces::addPicture(dialog, kTag, "fenggexiao_jiesuan.png", engine::Vec2{400.0f, 299.5f}, 1);
    dialogpieces::addPicture(dialog, kTag, titleFrame, engine::Vec2{393.5f, 338.0f}, 1);
}

// The dialog is passed as the handler's target, so the handler has to be a method of that dialog's
// class. The result is null when the button could not be made.
SpriteButton* addCaptionedButton(DiTranslation* dialog, const char* tag, const char* frame, const char* caption,
                                 const engine::Vec2& position, int depth, engine::SelMenuHandler handler) {
    SpriteButton* button = dialogpieces::addButton(dialog, tag, frame, position, depth, dialog, handler, true);
    if (button && caption) {
        const engine::Size size = button->getContentSize();
        dialogpieces::addPicture(button, tag, caption, engine::Vec2{size.width / 2.0f, size.height / 2.0f + 3.0f}, 1);
    }
    return button;
}

void removeNow(engine::Node* dialog) {
    if (!dialog) return;
    // The parent may hold the last reference while the dialog's own handler still runs.
    dialog->retain();
    dialog->removeFromParentAndCleanup(true);
    // Balances the retain above through the release pool, so this reference goes when the pool is
    // drained and not in the middle of the caller's handler.
    dialog->autorelease();
}

}  // namespace battledialog

bool UIPause::init() {
    if (!DiTranslation::init()) return false;
    battledialog::addFrame(this, "zi_yxzt.png");
    auto button = [this](const char* frame, float x, engine::SelMenuHandler handler) {
        return dialogpieces::addButton(this, kTag, frame, engine::Vec2{x, kButtonY}, kControlDepth, this, handler,
                                       true);
    };
    SpriteButton* quit = button("an_zt_tczc.png", 213.0f, ENGINE_MENU_SELECTOR(UIPause::onReturnToMainMenuPressed));
    SpriteButton* music = button("an_zt_yy.png", 309.0f, ENGINE_MENU_SELECTOR(UIPause::onm_pAudioMusicSpPressed));
    SpriteButton* effect = button("an_zt_yx.png", 405.0f, ENGINE_MENU_SELECTOR(UIPause::onm_pAudioEffectSpPressed));
    m_pModeButton = button(modeFrame(UISetLayerb::shared()->m_nControlMode), 501.0f,
                           ENGINE_MENU_SELECTOR(UIPause::onGameModePressed));
    SpriteButton* resume = button("an_zt_jxyx.png", 597.0f, ENGINE_MENU_SELECTOR(UIPause::onContinuePressed));
    m_pMusicOff = addOffMark(music);
    m_pEffectOff = addOffMark(effect);
    // Null entries end the list early, so only the buttons that were made are registered.
    for (SpriteButton* b : {quit, music, effect, m_pModeButton, resume}) {
        if (b) addDelegate(b, nullptr);
    }
    dialogpieces::popIn(this);
    // Runs after the mode button and both marks are set; any earlier it would skip the null
    // pointers and leave the marks out of step with the settings.
    updateView();
    return true;
}

void UIPause::updateView() {
    if (m_pModeButton) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->findSpriteFrame(modeFrame(UISetLayerb::shared()->m_nControlMode));
        if (frame) m_pModeButton->setNormalFrame(frame);
    }
    const MusicHelper* music = MusicHelper::shared();
    if (m_pEffectOff) m_pEffectOff->setVisible(!music->getm_bPlayEffect());
    if (m_pMusicOff) m_pMusicOff->setVisible(!music->getm_bPlayMusic());
}

void UIPause::onContinuePressed(engine::Ref* /*sender*/) {
    MusicHelper::shared()->playEffect(kClick);
    StageScene* stage = StageScene::stageScene;
    // Starts at the stage's parent, so that the stage's siblings are resumed along with it.
    if (stage && stage->getParent()) Tools::resumeAllChildren(stage->getParent());
    fadeOutAndRemove(kCloseSeconds);
}

void UIPause::onReturnToMainMenuPressed(engine::Ref* /*sender*/) {
    MusicHelper::shared()->playEffect(kClick);
    // Read before the fade starts, since a removed node no longer has a parent. The node must be a
    // HudLayer, because the confirmation gets HudLayer methods to call on it.
    engine::Node* hud = getParent();
    fadeOutAndRemove(kCloseSeconds);
    // The battle stays paused under the confirmation. Its handlers live on the HUD, which
    // outlasts this dialog.
    GeneralDialog* confirm = GeneralDialog::create();
    if (!confirm || !hud) return;
    confirm->initCannotGamingWithoutGunDialog(hud, ENGINE_MENU_SELECTOR(HudLayer::onExitGameYes),
                                              ENGINE_MENU_SELECTOR(HudLayer::onExitGameNo), 1);
    confirm->setPosition(0.0f, 0.0f);
    hud->addChild(confirm, kQuitDialogDepth);
}

void UIPause::onGameModePressed(engine::Ref* /*sender*/) {
    MusicHelper::shared()->playEffect(kClick);
    int32_t& mode = UISetLayerb::shared()->m_nControlMode;
    // Any mode other than 0 goes back to 0, so the shared value is 0 or 1 after a press.
    mode = mode == 0 ? 1 : 0;
    updateView();
}

void UIPause::onm_pAudioEffectSpPressed(engine::Ref* /*sender*/) {
    MusicHelper* music = MusicHelper::shared();
    music->playEffect(kClick);
    music->setm_bPlayEffect(!music->getm_bPlayEffect());
    updateView();
}

void UIPause::onm_pAudioMusicSpPressed(engine::Ref* /*sender*/) {
    MusicHelper* music = MusicHelper::shared();
    music->playEffect(kClick);
    music->setm_bPlayMusic(!music->getm_bPlayMusic());
    updateView();
    // Tests the flag after the flip: music that was on now reads false and is paused, music that
    // was off is resumed.
    if (music->getm_bPlayMusic()) {
        music->resumeMusic();
    } else {
        music->pauseMusic();
    }
}
