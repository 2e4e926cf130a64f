/*
 * Plays a conversation from a comma-separated list of keys. create runs init, which calls the
 * enter handler, splits the keys and starts the two bars; when the bottom bar has arrived,
 * onUpDownBlackHasOver builds the text box and shows the first line. Each touch then goes through
 * onNextTextPressed to showText, which calls finish once no line is left. m_nCounter carries the
 * position in the keys between touches, and s_nLive is shared by all dialogs of the class.
 */
#include "battle/XGamingDialog.h"

#include <new>

#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Value.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/StringTools.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"

int XGamingDialog::s_nLive = 0;

namespace {
constexpr const char* kBarFrame = "black.png";
constexpr const char* kBoxFrame = "duihuakuang.png";
constexpr const char* kHintFrame = "zi_djjx.png";
constexpr const char* kFont = "Arial";
constexpr float kFontSize = 21.0f;
constexpr float kPortraitY = 230.5f;
constexpr float kTouchAreaSide = 10000.0f;
constexpr int32_t kHeroInUse = 2;

// A picture of the battle sheet; a lost one still gives a node, so the conversation goes on.
engine::Sprite* framed(const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite) {
        engine::logf(engine::LogLevel::Error, "XGamingDialog", "missing picture %s", name);
        sprite = engine::Sprite::create();
    }
    return sprite;
}

// Speaker 1 is shown as the hero in use, the first one winning if both are; speaker 2 has a fixed
// picture. On null, showText leaves the portrait's picture as it is.
const char* portraitFor(int speaker) {
    if (speaker == 2) return "touxiang_fxy.png";
    if (speaker != 1) return nullptr;
    const UISetLayerb* state = UISetLayerb::shared();
    if (state->m_nFirstHeroState == kHeroInUse) return "touxiang_1.png";
    if (state->m_nSecondHeroState == kHeroInUse) return "touxiang.png";
    return nullptr;
}
}  // namespace

XGamingDialog* XGamingDialog::create(engine::SelMenuHandler enterHandler, engine::SelMenuHandler exitHandler,
                                     engine::Ref* target, const std::string& keys) {
    auto* dialog = new (std::nothrow) XGamingDialog();
    if (dialog && dialog->init(enterHandler, exitHandler, target, keys)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

XGamingDialog::~XGamingDialog() {
    // m_bLive is still set only if the dialog dies before finish ran; without this the count would
    // stay raised.
    if (m_bLive) --s_nLive;
}

bool XGamingDialog::init(engine::SelMenuHandler enterHandler, engine::SelMenuHandler exitHandler,
                         engine::Ref* target, const std::string& keys) {
    if (!DiTranslation::init()) return false;
    m_pEnterHandler = enterHandler;
    m_pExitHandler = exitHandler;
    // Kept as a plain pointer with no reference taken, so the target has to outlive the dialog,
    // whose exit handler is called on it.
    m_pTarget = target;
    // Counted before the enter handler runs, so that handler already finds this conversation in
    // liveCount(). The keys and the pictures are not there yet at that point.
    m_bLive = true;
    ++s_nLive;
    // Still outside the scene: pausing the battle here leaves this dialog running.
    if (m_pTarget && m_pEnterHandler) (m_pTarget->*m_pEnterHandler)(this);

    StringTools::splitString(keys, ",", m_vKeys);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_pPortrait = framed(kBarFrame);
    m_pPortrait->setVisible(false);
    addChild(m_pPortrait, 1);

    m_pTopBar = framed(kBarFrame);
    m_pTopBar->setAnchorPoint(engine::Vec2{0.5f, 0.0f});
    // The bar's lower edge rests on the top of the screen, so it starts out of sight. On a screen
    // 480 high, sliding to 406 covers the top 74 px, as much as the lower bar covers.
    m_pTopBar->setPosition(win.width / 2.0f, win.height);
    addChild(m_pTopBar, 0);
    m_pBottomBar = framed(kBarFrame);
    m_pBottomBar->setAnchorPoint(engine::Vec2{0.5f, 1.0f});
    m_pBottomBar->setPosition(win.width / 2.0f, 0.0f);
    addChild(m_pBottomBar, 0);

    m_pTopBar->runAction(engine::MoveTo::create(kBarSeconds, engine::Vec2{win.width / 2.0f, kTopBarY}));
    // Only this bar carries the callback; both moves take the same time, so one is enough.
    m_pBottomBar->runAction(engine::Sequence::create(
        engine::MoveTo::create(kBarSeconds, engine::Vec2{win.width / 2.0f, kBottomBarY}),
        engine::CallFuncN::create(this, ENGINE_CALLFUNCN_SELECTOR(XGamingDialog::onUpDownBlackHasOver))));
    return true;
}

void XGamingDialog::onUpDownBlackHasOver(engine::Node*) {
    if (m_bEnded || m_pLabel) return;
    engine::Sprite* box = framed(kBoxFrame);
    box->setPosition(464.5f, 105.0f);
    addChild(box, -1);
    engine::Sprite* hint = framed(kHintFrame);
    hint->setPosition(450.0f, 159.0f);
    addChild(hint, 4);

    // The whole screen is the button: any touch moves on.
    if (SpriteButton* next = SpriteButton::createWithFrameName(kBoxFrame)) {
        next->setPosition(409.5f, 105.0f);
        next->setContentSize(engine::Size{kTouchAreaSide, kTouchAreaSide});
        next->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(XGamingDialog::onNextTextPressed));
        addChild(next, -1);
        addDelegate(next, nullptr);
    }

    m_pLabel = engine::LabelTTF::create("", kFont, kFontSize, engine::Size{515.0f, 74.0f},
                                        engine::TextHAlignment::Left);
    if (m_pLabel) {
        m_pLabel->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        m_pLabel->setPosition(223.0f, 139.0f);
        addChild(m_pLabel, 4);
    }
    showText(m_nCounter);
    ++m_nCounter;
}

void XGamingDialog::onNextTextPressed(engine::Ref*) {
    if (m_bEnded) return;
    showText(m_nCounter);
    ++m_nCounter;
}

void XGamingDialog::showText(int32_t index) {
    if (m_bEnded) return;
    const engine::ValueMap& table = UISetLayerb::shared()->m_dDialogTable;
    const int32_t count = static_cast<int32_t>(m_vKeys.size());
    const engine::Value* entry = nullptr;
    // A key the table lacks is passed over; its neighbours still show.
    while (index >= 0 && index < count) {
        entry = table.find(m_vKeys[static_cast<size_t>(index)]);
        if (entry && !entry->isNull()) break;
        engine::logf(engine::LogLevel::Error, "XGamingDialog", "no dialog line for key %s",
                     m_vKeys[static_cast<size_t>(index)].c_str());
        entry = nullptr;
        ++index;
    }
    // Stores the index really reached, to which the callers add one. With keys a,b,c and b missing
    // from the table, the second call gets 1, skips to 2 and shows c; the caller makes it 3, and
    // the next touch finds no entry and ends the conversation.
    m_nCounter = index;
    if (!entry) {
        finish();
        return;
    }
    const engine::ValueMap& line = entry->asValueMap();
    if (m_pLabel) m_pLabel->setString(line.at("text").asString());
    m_pPortrait->setVisible(true);
    if (const char* picture = portraitFor(line.at("player").asInt())) {
        if (!m_pPortrait->setSpriteFrame(picture)) {
            engine::logf(engine::LogLevel::Error, "XGamingDialog", "missing picture %s", picture);
        }
    }
    // Left, middle and right, 189.5 px apart; any other value leaves the portrait where it was.
    switch (line.at("headPos").asInt()) {
        case 1: m_pPortrait->setPosition(210.5f, kPortraitY); break;
        case 2: m_pPortrait->setPosition(400.0f, kPortraitY); break;
        case 3: m_pPortrait->setPosition(589.5f, kPortraitY); break;
        default: break;
    }
}

void XGamingDialog::finish() {
    // Set first, so that a showText call or a touch arriving during the handlers below returns at
    // once.
    m_bEnded = true;
    retain();  // the handler or the removal may drop the last other reference
    // Taken off the count before the exit handler and the stage are called, so neither still finds
    // this conversation in liveCount().
    if (m_bLive) {
        m_bLive = false;
        --s_nLive;
    }
    if (m_pTarget && m_pExitHandler) (m_pTarget->*m_pExitHandler)(this);
    removeFromParentAndCleanup(true);
    // A conversation that waited for this one opens now.
    if (StageScene::stageScene) StageScene::stageScene->onStoryDialogClosed();
    release();
}
