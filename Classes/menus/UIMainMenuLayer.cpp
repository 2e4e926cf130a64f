/*
 * Builds the title screen and runs its entrance as a chain: the title's action ends in
 * biaotiActionCallBack(), which sends in the start plate, whose action ends in
 * playBgDoneCallBack(), which adds the remaining buttons. Each link has a way round a missing
 * picture, so the chain still reaches its end. init() also pays a due daily bonus and registers
 * the menu with the shared UISetLayerb state; the destructor takes that registration back and
 * reports how long the menu was open. The button handlers mostly report the choice and hand over
 * to the shared state, AppManager or ScreenSeams.
 */
#include "menus/UIMainMenuLayer.h"

#include "app/AppManager.h"
#include "state/GameRecord.h"
#include "ui/GeneralDialog.h"
#include "app/MusicHelper.h"
#include "app/Platform.h"
#include "cloud/PlayfabHelper.h"
#include "menus/ScreenSeams.h"
#include "shop/FreeLiao.h"
#include "ui/SpriteButton.h"
#include "state/UISetLayerb.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/LabelTTF.h"
#include "engine/system/Log.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/core/Touch.h"

namespace {

constexpr const char* kTag = "UIMainMenuLayer";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kContentType = "StartPlay";
constexpr const char* kStrings = "stringsScript.xml";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 18.0f;
constexpr int kLabelDepth = 22;
constexpr int kFreeOfferDepth = 22;
constexpr float kFreeOfferDelay = 0.5f;

// The plate waits below the bottom edge and rises to its resting place; x stays the same, so the
// move is straight up.
const engine::Vec2 kPlateStart{650.5f, -124.0f};
const engine::Vec2 kPlateEnd{650.5f, 94.5f};

void click() {
    MusicHelper::shared()->playEffect(kClick);
}

// Looks the frame up first, so a missing one is logged by name and gives null. Callers must check
// the result and go on without the picture.
engine::Sprite* frameSprite(const char* frame) {
    if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
        engine::logf(engine::LogLevel::Error, kTag, "no frame %s: left out", frame);
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

UIMainMenuLayer::UIMainMenuLayer() {
    engine::logInfo(kTag, "new");
}

UIMainMenuLayer::~UIMainMenuLayer() {
    engine::logInfo(kTag, "death");
    // Uses sharedIfExists() so that tearing down the menu does not create the state anew. The
    // comparison with this matters when a newer menu has registered before the old one is
    // destroyed: its entry must stay.
    if (UISetLayerb* state = UISetLayerb::sharedIfExists()) {
        // The registry is a plain pointer: never leave it pointing at a dead menu.
        if (state->getUIMainMenuLayer() == this) state->setUIMainMenuLayer(nullptr);
    }
    // The difference of two unixTime() readings: opened at 1000 and destroyed at 1045 reports 45.
    ScreenSeams::viewItem(kContentType, static_cast<int>(Platform::unixTime() - m_nOpenTime));
}

// The button becomes a child of the menu and calls back into it, so the handler's target lives as
// long as the menu holds the button. The returned pointer is not an extra hold on it.
SpriteButton* UIMainMenuLayer::addButton(bool fromFrame, const char* picture, const engine::Vec2& position,
                                         int depth, engine::SelMenuHandler handler) {
    SpriteButton* button =
        fromFrame ? SpriteButton::createWithFrameName(picture) : SpriteButton::createWithFile(picture);
    if (!button) return nullptr;
    button->setZoomInOnHighlight(true);
    button->setPosition(position);
    button->setPressedUpHandler(this, handler);
    addChild(button, depth);
    return button;
}

bool UIMainMenuLayer::init() {
    if (!engine::Layer::init()) {
        m_nOpenTime = Platform::unixTime();
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Made first but given a parent only further down, once it is known whether the plate exists
    // to carry it.
    m_pStartButton = SpriteButton::createWithFrameName("kaishi2.png");
    if (m_pStartButton) {
        m_pStartButton->setZoomInOnHighlight(true);
        m_pStartButton->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(UIMainMenuLayer::onStartGamePressed));
    }

    if (engine::Sprite* background = engine::Sprite::create("pic/fengmianbeijMainmenu.jpg")) {
        background->setPosition(400.0f, 240.0f);
        addChild(background, -100);
    }

    addButton(true, "fanhui.png", engine::Vec2{72.0f, 40.0f}, 1,
              ENGINE_MENU_SELECTOR(UIMainMenuLayer::menuCloseCallback));

    m_pAccountButton = SpriteButton::createWithFile("ui/Signup/button_signup.png");
    if (m_pAccountButton) {
        m_pAccountButton->setZoomInOnHighlight(true);
        // The scale goes into the position below: half the scaled width plus 18 puts the left edge
        // at x 18. A picture 100 wide is drawn 110 wide and centred at x 73.
        m_pAccountButton->setScale(1.1f, 1.1f);
        // The left column, under the rate button.
        m_pAccountButton->setPosition(m_pAccountButton->getContentSize().width * 1.1f / 2.0f + 18.0f, 220.0f);
        m_pAccountButton->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(UIMainMenuLayer::SignupPressed));
        // Decided once, while the menu is built; nothing else in this class shows or hides the
        // button if the ID changes later.
        m_pAccountButton->setVisible(!PlayfabHelper::getInstance()->getPlayfabID().empty());
        addChild(m_pAccountButton, 100);
    }
    addButton(false, "btn_more_games.png", engine::Vec2{250.0f, 45.0f}, 100,
              ENGINE_MENU_SELECTOR(UIMainMenuLayer::onMoreGamePressedCallBack));
    // Shares its handler with the account button, so both open the same dialog. This one is there
    // even when no ID is known.
    addButton(false, "btn_restore.png", engine::Vec2{470.0f, 45.0f}, 100,
              ENGINE_MENU_SELECTOR(UIMainMenuLayer::SignupPressed));

    if (engine::Sprite* title = frameSprite("fengmianzi1.png")) {
        title->setPosition(613.5f, 372.0f);
        title->setScale(0.001f);
        addChild(title, 1);
        // The three steps take 0.3 + 0.2 + 0.1 = 0.6 seconds, the same as the delay used when the
        // title is missing, so the plate follows at the same moment either way.
        title->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.3f, 1.3f), engine::ScaleTo::create(0.2f, 0.95f),
            engine::ScaleTo::create(0.1f, 1.0f),
            // Not the retaining target form: a menu replaced before it ever ran must not be kept
            // alive by its own title's action. The title is our child, so it never outlives us.
            engine::CallFunc::create([this] { biaotiActionCallBack(); })));
    } else {
        // Without the title nothing would bring the plate in.
        scheduleOnce([this](float) { biaotiActionCallBack(); }, "titleMissing", 0.6f);
    }

    m_pStartPlate = frameSprite("kaishi1.png");
    if (m_pStartPlate) {
        m_pStartPlate->setPosition(kPlateStart);
        addChild(m_pStartPlate, 1);
        if (m_pStartButton) {
            const engine::Size plate = m_pStartPlate->getContentSize();
            // In the plate's own coordinates, so the button travels and scales with it. Measured
            // from the plate's middle this is (-2, +60), which at rest comes to (648.5, 154.5) on
            // the menu, the same spot as in the branch without a plate.
            m_pStartButton->setPosition(plate.width / 2.0f - 2.0f, plate.height / 2.0f + 60.0f);
            m_pStartPlate->addChild(m_pStartButton);
        }
    } else if (m_pStartButton) {
        // No plate to ride on: the button stands where the plate would have settled.
        m_pStartButton->setPosition(kPlateEnd.x - 2.0f, kPlateEnd.y + 60.0f);
        addChild(m_pStartButton, 1);
    }

    m_pDecoration = frameSprite("gebo1.png");
    if (m_pDecoration) {
        m_pDecoration->setPosition(335.5f, 40.0f);
        addChild(m_pDecoration, 1);
    }

    const engine::ValueMap strings = engine::FileUtils::getInstance()->getValueMapFromFile(kStrings);
    // Holds the string map by reference, so it must not be used after init() returns. A missing
    // key is only logged; the label is still attempted with what the map gives back.
    auto text = [&strings](const char* key) {
        if (!strings.contains(key))
            engine::logf(engine::LogLevel::Warn, kTag, "%s has no key %s", kStrings, key);
        return strings.stringFor(key);
    };
    if (engine::LabelTTF* tel = engine::LabelTTF::create(text("tel3"), kLabelFont, kLabelSize)) {
        tel->setPosition(win.width * 0.55f, 55.0f);
        addChild(tel, kLabelDepth);
    }
    if (engine::LabelTTF* user = engine::LabelTTF::create(text("userid"), kLabelFont, kLabelSize)) {
        user->setPosition(win.width * 0.55f - 100.0f, 35.0f);
        addChild(user, kLabelDepth);
    }

    setTouchEnabled(true);

    UISetLayerb* state = UISetLayerb::shared();
    // Checked each time a menu is built, so coming back to the title screen after the bonus has
    // fallen due pays it as well.
    if (state->isDailyBonusDue()) state->grantDailyBonus();

    scheduleUpdate();
    // The destructor undoes this; the two must stay paired, as the state holds only a plain
    // pointer.
    state->setUIMainMenuLayer(this);
    scheduleOnce([this](float) { FreeLiao::openIfSwitched(this, FreeLiao::kKindTickets, 100, 0, kFreeOfferDepth); },
                 "freeOffer", kFreeOfferDelay);

    // Sits on the same row as the user label, 100 to its right: on a window 800 wide the two are
    // centred at x 440 and x 340.
    m_pReadingLabel = engine::LabelTTF::create(text("userreading"), kLabelFont, kLabelSize);
    if (m_pReadingLabel) {
        m_pReadingLabel->setPosition(win.width * 0.55f, 35.0f);
        addChild(m_pReadingLabel, kLabelDepth, kReadingLabelTag);
    }

    // Taken at the end, so the time spent building the menu is not counted in the reported visit.
    m_nOpenTime = Platform::unixTime();
    return true;
}

void UIMainMenuLayer::registerWithTouchDispatcher() {
    // The last argument turns swallowing off; with true, the touches claimed in onTouchBegan()
    // would not go on to delegates of lower priority.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// Claims every touch without swallowing: only so the screen counts as touched, the controls below
// still get each one.
bool UIMainMenuLayer::onTouchBegan(engine::Touch*) {
    return true;
}

// Ignores the frame time and just drives the cloud helper, which gets its regular tick from here
// while the menu is updated.
void UIMainMenuLayer::update(float) {
    PlayfabHelper::getInstance()->update();
}

// Reached from the end of the title's action, or from the timer when there is no title. The second
// link of the entrance.
void UIMainMenuLayer::biaotiActionCallBack() {
    if (m_pStartPlate) {
        m_pStartPlate->setScale(0.9f);
        // Growing and rising run together for 0.4 seconds, and the easing carries the plate a
        // little past its end before it settles. The callback comes after both, about 1 second
        // after the title began to move.
        m_pStartPlate->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.4f, 1.0f),
                                  engine::EaseBackOut::create(engine::MoveTo::create(0.4f, kPlateEnd))),
            engine::CallFunc::create([this] { playBgDoneCallBack(); })));
    } else {
        // Without a plate there is no action to wait for, so the last step is taken at once;
        // otherwise the settings, shop and rate buttons would not appear.
        playBgDoneCallBack();
    }
    const engine::Vec2 at = getPosition();
    runAction(engine::Sequence::create(engine::MoveTo::create(0.25f, at + engine::Vec2{0.0f, 2.0f}),
                                       engine::MoveTo::create(0.05f, at - engine::Vec2{0.0f, 2.0f})));
    if (engine::ParticleSystem* dust = engine::ParticleSystem::create("particle/uimainmanu_unearth2.plist")) {
        // Lets the burst leave the tree when it has finished, instead of staying as an empty child
        // of the menu.
        dust->setAutoRemoveOnFinish(true);
        dust->setPosition(651.0f, -20.0f);
        addChild(dust, 10);
    }
}

void UIMainMenuLayer::playBgDoneCallBack() {
    // Makes a second call harmless: without the flag it would lay another set of buttons over the
    // first and point m_pSettingsButton at the new one.
    if (m_bPlateArrived) return;
    m_bPlateArrived = true;
    // Null until this moment, so getSettingsButton() returns null during the entrance and must be
    // checked.
    m_pSettingsButton = addButton(true, "an_shezhi.png", engine::Vec2{50.0f, 440.0f}, 1,
                                  ENGINE_MENU_SELECTOR(UIMainMenuLayer::setGamePressed));
    addButton(true, "an_gouwuche.png", engine::Vec2{50.0f, 365.0f}, 1,
              ENGINE_MENU_SELECTOR(UIMainMenuLayer::onStorePressed));
    if (SpriteButton* rate = addButton(true, "an_guanyu.png", engine::Vec2{0.0f, 292.0f}, 1,
                                       ENGINE_MENU_SELECTOR(UIMainMenuLayer::ratemePressed))) {
        // The x of 0 given above is a placeholder, as the width is known only once the button
        // exists. Half the width plus 18 puts the left edge at x 18: a button 64 wide is centred
        // at x 50.
        rate->setPositionX(rate->getContentSize().width / 2.0f + 18.0f);
    }
}

void UIMainMenuLayer::onStartGamePressed(engine::Ref*) {
    click();
    ScreenSeams::contentSelect(kContentType, "Start");
    UISetLayerb* state = UISetLayerb::shared();
    if (state->m_bFirstPlay) {
        // Cleared before leaving, so the next press of Start takes the chapter screen instead of
        // the first-play route.
        state->m_bFirstPlay = false;
        state->replaceToLoading();
    } else {
        state->replaceToBigLevelUI();
    }
}

void UIMainMenuLayer::menuCloseCallback(engine::Ref*) {
    click();
    ScreenSeams::contentSelect(kContentType, "Quit");
    click();
    // Nothing quits here: the dialog only asks, and its two answers come back to onExitGameYes()
    // and onExitGameNo(). As a child of the menu it does not hold handlers to a menu that is gone.
    GeneralDialog* dialog = GeneralDialog::create();
    if (!dialog) {
        engine::logError(kTag, "no quit confirmation");
        return;
    }
    dialog->initCannotGamingWithoutGunDialog(this, ENGINE_MENU_SELECTOR(UIMainMenuLayer::onExitGameYes),
                                             ENGINE_MENU_SELECTOR(UIMainMenuLayer::onExitGameNo), 1);
    dialog->setPosition(0.0f, 0.0f);
    addChild(dialog, kDialogDepth);
}

void UIMainMenuLayer::onExitGameYes(engine::Ref*) {
    click();
    // The progress has to be saved before end() is called, as that shuts the game down.
    GameRecord::SaveGameProgress();
    engine::Director::getInstance()->end();
}

void UIMainMenuLayer::onExitGameNo(engine::Ref* sender) {
    click();
    // A DiTranslation fades and removes itself. A sender that is some other node gets the same 0.1
    // second fade and removal through actions, and anything else, null included, is ignored.
    if (auto* dialog = dynamic_cast<DiTranslation*>(sender)) {
        dialog->fadeOutAndRemove(0.1f);
    } else if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        node->runAction(engine::Sequence::create(engine::FadeOut::create(0.1f), engine::RemoveSelf::create(true)));
    }
}

void UIMainMenuLayer::setGamePressed(engine::Ref*) {
    ScreenSeams::openSettingsDialog(this, kDialogDepth);
    ScreenSeams::contentSelect(kContentType, "Settings");
}

void UIMainMenuLayer::onStorePressed(engine::Ref*) {
    click();
    ScreenSeams::openShopDialog(this, kDialogDepth);
}

void UIMainMenuLayer::ratemePressed(engine::Ref*) {
    AppManager::shared()->rateMe();
    ScreenSeams::contentSelect(kContentType, "Rate");
}

void UIMainMenuLayer::onMoreGamePressedCallBack(engine::Ref*) {
    AppManager::shared()->moreGames();
    ScreenSeams::contentSelect(kContentType, "More games");
}

void UIMainMenuLayer::SignupPressed(engine::Ref*) {
    ScreenSeams::openAccountDialog(this);
    ScreenSeams::contentSelect(kContentType, "Restore purchases");
}
