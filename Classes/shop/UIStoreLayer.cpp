/*
 * Runs the store hub: the tab bar, the counters, the level-up celebration and the store tutorial.
 * The three tab layers are made in init and retained, but just the selected one is a child, so a
 * switch removes one layer and adds another without rebuilding it. The tutorial is a chain of
 * numbered steps whose completion is kept in UISetLayerb, and a step on screen is a
 * HelpShieldLayer child tagged with its number. Tab presses and the end of the celebration move
 * that chain on.
 */
#include "shop/UIStoreLayer.h"

#include "battle/HelpShieldLayer.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/LevelMenuKit.h"
#include "menus/ScreenSeams.h"
#include "shop/FreeLiao.h"
#include "shop/GunUpdateLayer.h"
#include "shop/SelectGunScrollView.h"
#include "shop/SkillUpdateView.h"
#include "shop/UIChoosePlayer.h"
#include "shop/WuQiLayer.h"
#include "shop/towcoms.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/OutdatedProgressAlert.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "UIStoreLayer";
constexpr const char* kPointerFrame = "jx_dianji.png";
// The glow lies one step under the two banner halves, and tab labels lie one step over their
// backgrounds.
constexpr int kBannerDepth = 7;
constexpr int kGlowDepth = 6;
constexpr int kTabBackgroundDepth = 4;
constexpr int kTabLabelDepth = 5;
constexpr int kShopButtonDepth = 6;
constexpr int kCounterDepth = 5;
// The halves slide in for 0.3 s, the glow comes up for 0.5 s and everything fades for 0.5 s, so
// the closing callback runs about 1.3 s after the start.
constexpr float kBannerSeconds = 0.3f;
constexpr float kGlowSeconds = 0.5f;
constexpr float kGlowScale = 1.3f;
// The first gifts of the store tutorial, for a player short of both.
constexpr int32_t kGiftGemsBelow = 5;
constexpr int32_t kGiftGems = 2;
constexpr int32_t kGiftCoinsBelow = 5000;
constexpr int32_t kGiftCoins = 2000;

// The early return leaves the reference counts untouched when the same object is set twice.
template <class T>
void holdOnce(T*& slot, T* value) {
    if (slot == value) return;
    engine::assignRetained(slot, value);
}

// Banner pieces stay hidden until createUpdateAnimation shows them. A missing frame gives null,
// which init and the animation both test for.
engine::Sprite* hiddenSprite(const char* frame) {
    engine::Sprite* sprite = LevelMenuKit::frameSprite(kTag, frame);
    if (sprite) sprite->setVisible(false);
    return sprite;
}

// Where the pointer goes for each step. Steps with a common target share a place: 101 and 103
// point at the second gun, 105 and 109 at the start button. The fallback isn't reached from
// showTeaching, which returns earlier for a step it doesn't know.
engine::Vec2 pointerOf(int step) {
    switch (step) {
        case 101:
        case 103:
            return {236.5f, 262.5f};
        case 104:
            return {688.5f, 369.5f};
        case 105:
        case 109:
            return {548.5f, 87.5f};
        case 106:
            return {211.5f, 366.5f};
        case 107:
            return {583.5f, 77.5f};
        case 108:
            return {133.5f, 371.5f};
        default:
            return {0.0f, 0.0f};
    }
}

void setFrame(engine::Sprite* sprite, const char* frame) {
    if (sprite) sprite->setDisplayFrameWithName(frame);
}

}  // namespace

// Null comes back only when the scene itself can't be made; a hub that fails leaves an empty
// scene.
engine::Scene* UIStoreLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (UIStoreLayer* layer = UIStoreLayer::create()) scene->addChild(layer);
    return scene;
}

UIStoreLayer::~UIStoreLayer() {
    // These six releases pair with the holdOnce setters. The tab sprites, labels and counters are
    // held by the node tree alone and must not be released here.
    engine::safeRelease(m_pWuqiLayer);
    engine::safeRelease(m_pJiNengLayer);
    engine::safeRelease(m_pChoosePlayer);
    engine::safeRelease(m_pTiShengSprite);
    engine::safeRelease(m_pDengJiSprite);
    engine::safeRelease(m_pGuangQuanSprite);
    if (UISetLayerb* state = UISetLayerb::sharedIfExists()) {
        // A hub superseded in the same frame dies after the live one registered: keep that one.
        if (state->getm_pUIStoreLayer() == this) state->setm_pUIStoreLayer(nullptr);
    }
}

void UIStoreLayer::setm_pWuqiLayer(WuQiLayer* layer) {
    holdOnce(m_pWuqiLayer, layer);
}
void UIStoreLayer::setm_pJiNengLayer(engine::Layer* layer) {
    holdOnce(m_pJiNengLayer, layer);
}
void UIStoreLayer::setm_pChoosePlayer(UIChoosePlayer* layer) {
    holdOnce(m_pChoosePlayer, layer);
}
void UIStoreLayer::setm_pTiShengSprite(engine::Sprite* sprite) {
    holdOnce(m_pTiShengSprite, sprite);
}
void UIStoreLayer::setm_pDengJiSprite(engine::Sprite* sprite) {
    holdOnce(m_pDengJiSprite, sprite);
}
void UIStoreLayer::setm_pGuangQuanSprite(engine::Sprite* sprite) {
    holdOnce(m_pGuangQuanSprite, sprite);
}

// Returns the background and hands the label out through labelOut, which must not be null. Either
// sprite may be null when its frame is missing, and the other is still added.
engine::Sprite* UIStoreLayer::addTab(const char* background, const engine::Vec2& backgroundAt,
                                     const char* label, const engine::Vec2& labelAt,
                                     engine::Sprite** labelOut) {
    engine::Sprite* tab = LevelMenuKit::frameSprite(kTag, background);
    if (tab) {
        tab->setPosition(backgroundAt);
        addChild(tab, kTabBackgroundDepth);
    }
    *labelOut = LevelMenuKit::frameSprite(kTag, label);
    if (*labelOut) {
        (*labelOut)->setPosition(labelAt);
        addChild(*labelOut, kTabLabelDepth);
    }
    return tab;
}

bool UIStoreLayer::init() {
    if (!engine::Layer::init()) return false;
    UISetLayerb* state = UISetLayerb::shared();
    state->setm_pUIStoreLayer(this);
    scheduleUpdate();

    setm_pTiShengSprite(hiddenSprite("lv_up_R.png"));
    setm_pDengJiSprite(hiddenSprite("lv_up_L.png"));
    setm_pGuangQuanSprite(hiddenSprite("lv_up.png"));
    if (m_pTiShengSprite) addChild(m_pTiShengSprite, kBannerDepth);
    if (m_pDengJiSprite) addChild(m_pDengJiSprite, kBannerDepth);
    if (m_pGuangQuanSprite) addChild(m_pGuangQuanSprite, kGlowDepth);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = LevelMenuKit::frameSprite(kTag, "uistore_bg.png")) {
        background->setPosition(window.width / 2.0f, window.height / 2.0f);
        addChild(background, -2);
    }
    if (engine::Sprite* top = LevelMenuKit::frameSprite(kTag, "bg_top.png")) {
        top->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        top->setPosition(0.0f, 0.0f);
        addChild(top, 0);
    }

    // The opening pictures have to agree with the layer added further down: weapons selected, the
    // other two not.
    m_pWeaponsTab = addTab("an_a.png", {71.0f, 446.0f}, "zi_wqzb.png", {71.0f, 442.0f}, &m_pWeaponsLabel);
    m_pSkillsTab = addTab("an_b.png", {208.0f, 446.0f}, "zi_jnsj02.png", {208.0f, 440.0f}, &m_pSkillsLabel);
    m_pCharacterTab =
        addTab("an_b.png", {345.0f, 446.0f}, "zi_jsxz02.png", {345.0f, 440.0f}, &m_pCharacterLabel);

    LevelMenuKit::addButton(this, "an_shangdian.png", engine::Vec2{730.0f, 450.5f}, kShopButtonDepth, this,
                            ENGINE_MENU_SELECTOR(UIStoreLayer::onStorePressed));

    if (engine::Sprite* coin = LevelMenuKit::frameSprite(kTag, "icon_jinbi.png")) {
        coin->setPosition(444.0f, 448.0f);
        addChild(coin, kCounterDepth);
    }
    if (engine::Sprite* gem = LevelMenuKit::frameSprite(kTag, "icon_zhuanshi.png")) {
        gem->setPosition(594.0f, 448.0f);
        addChild(gem, kCounterDepth);
    }
    const auto addCounter = [this](const char* atlas, const engine::Vec2& at) {
        UILoadingi* counter = UILoadingi::create("09", atlas, 11, 16, '0', false);
        if (counter) {
            counter->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
            counter->setPosition(at);
            addChild(counter, kCounterDepth);
        }
        return counter;
    };
    m_pCoinCounter = addCounter("pic/zi_11x16.png", {463.0f, 455.0f});
    m_pGemCounter = addCounter("pic/zi_11x16_lan.png", {617.0f, 455.0f});
    updateCurrencyValue();

    // Each setter retains its layer at once. The skills and character layers have no parent yet,
    // so without that reference they would be freed when the pool is drained. Only the weapons
    // layer is added, as the opening tab.
    setm_pWuqiLayer(WuQiLayer::create());
    if (m_pWuqiLayer) addChild(m_pWuqiLayer, kTabDepth);
    setm_pJiNengLayer(SkillUpdateView::create());
    setm_pChoosePlayer(UIChoosePlayer::create());

    // Has to follow the tabs and their layers, because the steps look up their targets in them.
    startTutorial();
    FreeLiao::openIfSwitched(this, FreeLiao::kKindCoins, 1100, 0, FreeLiao::kDepth);
    return true;
}

// Shows at most one step: the first one not complete in the order 101, 104, 106, 103, 105, which
// is not numeric order. Steps 107 to 109 are not opened here but by tab presses and the end of the
// celebration.
void UIStoreLayer::startTutorial() {
    UISetLayerb* state = UISetLayerb::shared();
    if (!state->isThisTeachingComplete(101)) {
        // Each currency is judged by itself. With 4 gems and 5000 coins the player gets 2 gems,
        // making 6, and no coins; with 4999 coins the total becomes 6999. One save below covers
        // both gifts.
        const bool gems = state->getGemsValue() < kGiftGemsBelow;
        const bool coins = state->getCoinsValue() < kGiftCoinsBelow;
        if (gems) state->setGemsValue(state->getGemsValue() + kGiftGems);
        if (coins) state->setCoinsValue(state->getCoinsValue() + kGiftCoins);
        if (gems || coins) GameRecord::SaveGameProgress();
        updateCurrencyValue();
        // The pointer's place for step 101 is fixed, so the gun list is moved to y = 0 to bring
        // its items to a known position.
        if (m_pWuqiLayer && m_pWuqiLayer->getslectGunView()) {
            SelectGunScrollView* list = m_pWuqiLayer->getslectGunView();
            list->setPosition(list->getPositionX(), 0.0f);
        }
        showTeaching(101, nullptr);
    } else if (!state->isThisTeachingComplete(104)) {
        showTeaching(104, nullptr);
    } else if (!state->isThisTeachingComplete(106)) {
        showTeaching(106, nullptr);
    } else if (!state->isThisTeachingComplete(103)) {
        // Index 1 is the second gun. If the layer, the list or the item is missing, null goes on
        // to showTeaching, which logs it and shows nothing.
        SelectGunItem* second = m_pWuqiLayer && m_pWuqiLayer->getslectGunView()
                                    ? m_pWuqiLayer->getslectGunView()->getItem(1)
                                    : nullptr;
        showTeaching(103, second ? second->getm_pBtnBg() : nullptr);
    } else if (!state->isThisTeachingComplete(105)) {
        showTeaching(105, nullptr);
    }
}

void UIStoreLayer::update(float) {
    updateCurrencyValue();
    PlayfabHelper::getInstance()->CheckRemoteDataChanges();
}

// Called once from init, so the first frame already has the right amounts, and then on every
// update. Code that changes the currency needs no call of its own to be seen here.
void UIStoreLayer::updateCurrencyValue() {
    const UISetLayerb* state = UISetLayerb::shared();
    if (m_pCoinCounter) m_pCoinCounter->setValue(state->getCoinsValue(), true);
    if (m_pGemCounter) m_pGemCounter->setValue(state->getGemsValue(), true);
}

void UIStoreLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The flag keeps the hub from being registered twice and tells onExit whether there is
    // anything to remove. Tabs therefore react only once the scene transition has finished.
    if (m_bTouchRegistered) return;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    m_bTouchRegistered = true;
}

void UIStoreLayer::onExit() {
    // Clearing the flag lets a hub that is shown again register anew.
    if (m_bTouchRegistered) {
        engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        m_bTouchRegistered = false;
    }
    engine::Layer::onExit();
}

// Tabs switch when the finger goes down, not when it lifts. The touch is converted to the hub's
// own space because boundingBox is given in the parent's coordinates. True claims the touch; false
// leaves it to other receivers. A tab whose sprite is missing never matches.
bool UIStoreLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    const auto inside = [&at](const engine::Sprite* tab) {
        return tab && tab->boundingBox().containsPoint(at);
    };
    if (inside(m_pWeaponsTab)) {
        onBuyGunPressed(this);
        return true;
    }
    if (inside(m_pSkillsTab)) {
        onJiNengPressed(this);
        return true;
    }
    if (inside(m_pCharacterTab)) {
        onPlayerChoosePressed(this);
        return true;
    }
    return false;
}

// Pressing the tab already on show runs the same path: its layer is taken out and put back.
void UIStoreLayer::selectTab(Tab tab) {
    LevelMenuKit::click();
    setFrame(m_pWeaponsTab, tab == Tab::Weapons ? "an_a.png" : "an_b.png");
    setFrame(m_pSkillsTab, tab == Tab::Skills ? "an_a.png" : "an_b.png");
    setFrame(m_pCharacterTab, tab == Tab::Character ? "an_a.png" : "an_b.png");
    setFrame(m_pWeaponsLabel, tab == Tab::Weapons ? "zi_wqzb.png" : "zi_wqzb02.png");
    setFrame(m_pSkillsLabel, tab == Tab::Skills ? "zi_jnsj.png" : "zi_jnsj02.png");
    setFrame(m_pCharacterLabel, tab == Tab::Character ? "zi_jsxz01.png" : "zi_jsxz02.png");
    // Without cleanup: the tabs keep their actions, list position and pressed slot while away.
    engine::Layer* layers[] = {m_pWuqiLayer, m_pJiNengLayer, m_pChoosePlayer};
    // The parent test skips layers that aren't on show. The removed layer survives because its
    // member still holds a reference.
    for (engine::Layer* layer : layers)
        if (layer && layer->getParent() == this) removeChild(layer, false);
    engine::Layer* shown = tab == Tab::Weapons  ? static_cast<engine::Layer*>(m_pWuqiLayer)
                           : tab == Tab::Skills ? m_pJiNengLayer
                                                : static_cast<engine::Layer*>(m_pChoosePlayer);
    // A layer that couldn't be created leaves the area empty, though the tab bar still changes.
    if (shown) addChild(shown, kTabDepth);
}

// The weapons layer goes back in first, since step 109 points at its start button. A press while
// step 108 is on screen completes that step.
void UIStoreLayer::onBuyGunPressed(engine::Ref*) {
    selectTab(Tab::Weapons);
    if (!tutorialRuns()) return;
    UISetLayerb* state = UISetLayerb::shared();
    if (getTeaching(108)) {
        removeSpotlight(108);
        state->doCompleteTeachingType(108);
    }
    if (!state->isThisTeachingComplete(109)) showTeaching(109, nullptr);
}

// The skills counterpart: pressing the tab is what step 106 asks for, so its spotlight closes and
// is marked complete, and step 107 then points at the upgrade button inside the layer just shown.
void UIStoreLayer::onJiNengPressed(engine::Ref*) {
    selectTab(Tab::Skills);
    if (!tutorialRuns()) return;
    UISetLayerb* state = UISetLayerb::shared();
    if (getTeaching(106)) {
        removeSpotlight(106);
        state->doCompleteTeachingType(106);
    }
    if (!state->isThisTeachingComplete(107)) showTeaching(107, nullptr);
}

void UIStoreLayer::onPlayerChoosePressed(engine::Ref*) {
    selectTab(Tab::Character);
}

void UIStoreLayer::onStorePressed(engine::Ref*) {
    LevelMenuKit::click();
    ScreenSeams::openShopDialog(this, kDialogDepth);
}

// Starts the celebration, which runs as a chain: the left half's slide ends in dengjiCallBack, the
// glow's rise in guangquanCallBack and the fade in guangquanFadeoutCallBack. When a sprite is
// missing, the last link is called directly, so the tutorial still moves on.
void UIStoreLayer::createUpdateAnimation() {
    engine::Sprite* left = m_pDengJiSprite;
    engine::Sprite* right = m_pTiShengSprite;
    engine::Sprite* glow = m_pGuangQuanSprite;
    if (!left || !right || !glow) {
        engine::logError(kTag, "no level-up banner: the celebration is left out");
        guangquanFadeoutCallBack();
        return;
    }
    glow->setVisible(false);
    left->setVisible(true);
    right->setVisible(true);
    // The sprites are reused, and an earlier run may be unfinished or may have left them faded
    // out. Stopping the old actions also drops their callbacks, which would otherwise cut into the
    // new run.
    for (engine::Sprite* sprite : {left, right, glow}) {
        sprite->removeAllChildrenWithCleanup(true);
        sprite->stopAllActions();
        sprite->setOpacity(255);
    }
    // An earlier run leaves the glow grown to 1.3, and ScaleTo starts from the current scale, so
    // without this reset it would not grow again.
    glow->setScale(1.0f);

    left->setPosition(0.0f, 173.0f);
    left->runAction(engine::Sequence::create(engine::EaseExponentialIn::create(engine::MoveTo::create(
                                                 kBannerSeconds, engine::Vec2{355.0f, 238.0f})),
                                             engine::CallFunc::create([this] { dengjiCallBack(); })));
    // The right half has no callback: it slides for the same 0.3 s, so the left half's callback
    // marks the arrival of both.
    right->setPosition(800.5f, 290.5f);
    right->runAction(engine::EaseExponentialIn::create(
        engine::MoveTo::create(kBannerSeconds, engine::Vec2{478.5f, 251.5f})));
}

void UIStoreLayer::dengjiCallBack() {
    engine::Sprite* glow = m_pGuangQuanSprite;
    if (!glow) return;
    glow->setVisible(true);
    glow->setPosition(391.5f, 240.0f);
    // Fade and growth run side by side for 0.5 s, and the callback waits for both.
    glow->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseExponentialOut::create(engine::FadeIn::create(kGlowSeconds)),
                              engine::ScaleTo::create(kGlowSeconds, kGlowScale)),
        engine::CallFunc::create([this] { guangquanCallBack(); })));
}

void UIStoreLayer::guangquanCallBack() {
    if (m_pGuangQuanSprite) {
        m_pGuangQuanSprite->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::FadeOut::create(kGlowSeconds)),
            engine::CallFunc::create([this] { guangquanFadeoutCallBack(); })));
    }
    // The halves fade over the same time as the glow, whose sequence alone carries the closing
    // callback, so it runs once.
    for (engine::Sprite* half : {m_pDengJiSprite, m_pTiShengSprite})
        if (half) half->runAction(engine::EaseExponentialOut::create(engine::FadeOut::create(kGlowSeconds)));
}

// Ends the celebration and moves the tutorial on. The animation isn't told which upgrade set it
// off, so the completed steps decide: while 105 is open it counts as the gun upgrade of step 104,
// afterwards as the skill upgrade of step 107.
void UIStoreLayer::guangquanFadeoutCallBack() {
    for (engine::Sprite* sprite : {m_pDengJiSprite, m_pTiShengSprite, m_pGuangQuanSprite})
        if (sprite) sprite->setVisible(false);
    if (!tutorialRuns()) return;
    UISetLayerb* state = UISetLayerb::shared();
    if (!state->isThisTeachingComplete(105)) {
        removeSpotlight(104);
        showTeaching(105, nullptr);
    } else if (!state->isThisTeachingComplete(107)) {
        // Step 106 is marked too, so the chain can't fall back to it when the skill was upgraded
        // without the 106 spotlight. Step 108 then sends the player back to the weapons tab.
        state->doCompleteTeachingType(106);
        state->doCompleteTeachingType(107);
        removeSpotlight(107);
        showTeaching(108, m_pWeaponsTab);
    }
}

// Turns a shortage into the matching purchase offer: coins open the coin pack, gems the small gem
// pack, each at its own depth. Any other kind does nothing.
void UIStoreLayer::showCoinsZuanShiXunZhangNotEnough(int kind) {
    int offer = 0;
    int depth = 0;
    if (kind == kNotEnoughCoins) {
        offer = kCoinPackOffer;
        depth = kCoinOfferDepth;
    } else if (kind == kNotEnoughGems) {
        offer = kSmallGemPackOffer;
        depth = kGemOfferDepth;
    } else {
        return;
    }
    if (towcoms* dialog = towcoms::create(offer, this)) addChild(dialog, depth);
}

// One flag switches the whole store tutorial off, whatever the single steps say.
bool UIStoreLayer::tutorialRuns() const {
    return !UISetLayerb::shared()->m_bStoreTeachingDone;
}

// Finds the control a step is about and lays a shield with a pointer over the hub. The node
// argument counts only for steps 103 and 108; the other steps look up their own target and ignore
// it.
void UIStoreLayer::showTeaching(int step, engine::Node* node) {
    if (!tutorialRuns()) return;
    engine::Node* target = nullptr;
    switch (step) {
        case 101:
            if (m_pWuqiLayer && m_pWuqiLayer->getslectGunView())
                if (SelectGunItem* second = m_pWuqiLayer->getslectGunView()->getItem(1))
                    target = second->getm_pBtnBg();
            break;
        case 103:
        case 108:
            target = node;
            break;
        case 104:
            if (m_pWuqiLayer && m_pWuqiLayer->getGunUpdateLayer())
                target = m_pWuqiLayer->getGunUpdateLayer()->getm_pBtnHurtUpdate();
            break;
        case 105:
        case 109:
            if (m_pWuqiLayer) target = m_pWuqiLayer->getStartButton();
            break;
        case 106:
            target = m_pSkillsTab;
            break;
        case 107:
            // The skills layer is kept as a plain Layer, so the cast is needed to reach its
            // button; a null layer casts to null and ends in the log below.
            if (auto* skills = dynamic_cast<SkillUpdateView*>(m_pJiNengLayer))
                target = skills->getm_pBtnUpdate();
            break;
        default:
            return;  // 102 belongs to the buy-gun dialog
    }
    // A step without a target is logged and left out, so no shield goes up without a control to
    // press.
    if (!target) {
        engine::logf(engine::LogLevel::Error, kTag, "store tutorial step %d has nothing to point at", step);
        return;
    }
    HelpShieldLayer* shield = HelpShieldLayer::create();
    if (!shield) return;
    shield->initLayer(target, kPointerFrame, pointerOf(step));
    // The step number becomes the child's tag, which is how getTeaching and removeSpotlight find
    // the shield again.
    addChild(shield, kSpotlightDepth, step);
}

// Null when the step isn't on screen, or when the child with that tag is something other than a
// shield.
HelpShieldLayer* UIStoreLayer::getTeaching(int step) const {
    return dynamic_cast<HelpShieldLayer*>(getChildByTag(step));
}

// Does nothing for a step that isn't showing, so callers needn't test first.
void UIStoreLayer::removeSpotlight(int step) {
    if (HelpShieldLayer* shield = getTeaching(step)) shield->removeFromParentAndCleanup(true);
}

void UIStoreLayer::OnCurrentProgressOutdated() {
    OutdatedProgressAlert::show(this);
}
