/*
 * Moves a skill button between two states, cooling down and ready. startCoolDown() disables the
 * image button and fills the radial timer; the end of that action calls skillCoolDownCallBack(),
 * which enables the button and hangs a pulsing copy of the picture on it. The pulse, found by its
 * tag, doubles as the ready mark. An accepted press pays, removes the pulse, starts the next
 * cool-down and then tells the stage. Stocks and the use count live in the shared UISetLayerb, so
 * a payment is followed by a save.
 */
#include "battle/SkillButton.h"

#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "SkillButton";
constexpr int kButtonDepth = -100;
constexpr int kTimerDepth = 100;
constexpr int kFaceDepth = 1;
constexpr unsigned kPulseRepeats = 2147483647u;
constexpr int kBombLesson = 112;
constexpr int kReloadLesson = 111;

// The bomb lesson's level: its skill button comes ready almost at once.
bool inBombLesson(const UISetLayerb* state) {
    // The indexes count from 0, so this is the second level of the first chapter, between the end
    // of the reload lesson and the end of the bomb lesson.
    return state->m_nCurDifficult == 0 && state->m_nCurBigLevel == 0 && state->m_nCurLittleLevel == 1 &&
           !state->isThisTeachingComplete(kBombLesson) && state->isThisTeachingComplete(kReloadLesson);
}

}  // namespace

SkillButton* SkillButton::createSkillButton(float unused, const std::string& stencil_file_name,
                                            const std::string& button_normal_name,
                                            const std::string& button_click_name, SillButtonID id) {
    auto* button = new (std::nothrow) SkillButton();
    if (button && button->init(unused, stencil_file_name, button_normal_name, button_click_name, id)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool SkillButton::init(float /*unused*/, const std::string& stencil_file_name, const std::string& button_normal_name,
                       const std::string& button_click_name, SillButtonID id) {
    if (!engine::Node::init()) return false;
    // All three names must be given, though only the normal one is used from here on.
    if (stencil_file_name.empty() || button_normal_name.empty() || button_click_name.empty()) {
        engine::logError(kTag, "a skill button needs all three picture names");
        return false;
    }
    if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(button_normal_name)) {
        engine::logf(engine::LogLevel::Error, kTag, "no frame %s", button_normal_name.c_str());
        return false;
    }
    m_sNormalFrame = button_normal_name;
    m_pButton = SpriteButton::createWithFrameName(button_normal_name);
    engine::Sprite* timerFace = engine::Sprite::createWithSpriteFrameName(button_normal_name);
    m_pTimer = timerFace ? engine::ProgressTimer::create(timerFace) : nullptr;
    if (!m_pButton || !m_pTimer) return false;
    m_pButton->setZoomInOnHighlight(true);
    m_pButton->setPosition(engine::Vec2{0.0f, 0.0f});
    m_pButton->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(SkillButton::skillClickCallBack));
    addChild(m_pButton, kButtonDepth);

    if (engine::Sprite* face = engine::Sprite::createWithSpriteFrameName(button_normal_name)) {
        const engine::Size size = m_pButton->getContentSize();
        face->setPosition(size.width / 2.0f, size.height / 2.0f);
        m_pButton->addChild(face, kFaceDepth);
    }
    m_pTimer->setVisible(false);
    addChild(m_pTimer, kTimerDepth);

    m_nID = id;
    // A new button becomes ready through the same callback as a used one, so this comes last: the
    // callback needs the children and m_sNormalFrame.
    startCoolDown(inBombLesson(UISetLayerb::shared()) ? 0.1f : 0.0f);
    return true;
}

void SkillButton::startCoolDown(float seconds) {
    m_pButton->setEnable(false);
    m_pTimer->setType(engine::ProgressTimerType::Radial);
    m_pTimer->setVisible(true);
    m_pTimer->runAction(engine::Sequence::create(
        engine::ProgressTo::create(seconds, 100.0f),
        engine::CallFuncN::create(this, ENGINE_CALLFUNCN_SELECTOR(SkillButton::skillCoolDownCallBack))));
}

void SkillButton::skillCoolDownCallBack(engine::Node* /*node*/) {
    m_pTimer->setVisible(false);
    m_pButton->setEnable(true);
    // If this sprite cannot be made, the button takes presses but isReady() stays false.
    engine::Sprite* pulse = engine::Sprite::createWithSpriteFrameName(m_sNormalFrame);
    if (!pulse) return;
    const engine::Size size = m_pButton->getContentSize();
    pulse->setPosition(size.width / 2.0f, size.height / 2.0f);
    m_pButton->addChild(pulse, kFaceDepth, kReadyPulseTag);
    // One beat lasts 1.8 s, so the repeats would run for over a century; in practice the pulse
    // ends when a press removes it.
    pulse->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.2f),
                                                        engine::ScaleTo::create(0.8f, 1.01f)),
                               kPulseRepeats),
        engine::RemoveSelf::create()));
}

bool SkillButton::isReady() const {
    return m_pButton && m_pButton->getEnable() && m_pButton->getChildByTag(kReadyPulseTag);
}

void SkillButton::skillClickCallBack(engine::Ref* /*sender*/) {
    UISetLayerb* state = UISetLayerb::shared();
    const int32_t level = state->m_nCurLittleLevel;
    // On the first level of a chapter (index 0) a press does nothing.
    if (level <= 0) return;
    if (level == 1 && state->m_nSkillButtonUseCount == 0) {
        // The first use on a second level after each start of the game is free.
        ++state->m_nSkillButtonUseCount;
        GameRecord::SaveGameProgress();
    } else {
        // A reference, so the decrement below changes the shared state itself. Any id other than
        // the bomb draws on the freeze stock.
        int32_t& stock = m_nID == kSkillButtonBomb ? state->m_nBombNum : state->m_nFrozenNum;
        // With nothing in stock the press ends at the offer: no cool-down starts and the pulse
        // stays, so the button can be pressed again.
        if (stock < 1) {
            if (StageScene* stage = StageScene::stageScene) {
                stage->addBoomAndBing(m_nID == kSkillButtonBomb ? kBombOfferKind : kFreezeOfferKind);
            }
            return;
        }
        --stock;
        GameRecord::SaveGameProgress();
    }
    // The old pulse must go before the next cool-down ends, or a second one with the same tag
    // would be added beside it.
    if (engine::Node* pulse = m_pButton->getChildByTag(kReadyPulseTag)) {
        pulse->stopAllActions();
        pulse->removeFromParentAndCleanup(true);
    }
    startCoolDown(kCoolDownSeconds);
    if (StageScene* stage = StageScene::stageScene) stage->skillButtonPressed(m_nID);
}
