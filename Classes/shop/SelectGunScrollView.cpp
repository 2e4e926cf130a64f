/*
 * Draws the weapon tab's gun cards and turns touches on the column into scrolling, selection,
 * purchases and loadout changes. The list takes the touches, tells a tap from a drag, finds the
 * card and hands it card-local coordinates; the card then acts on the state it last worked out.
 * Guns, balances and tutorial steps live in the shared UISetLayerb, so a card's own state is only
 * a cached copy that must be worked out again after a change there. Purchases finish later, in the
 * dialog's callbacks. A card gets its gun through setTag and stands for gun 0 until then.
 */
#include "shop/SelectGunScrollView.h"

#include <algorithm>
#include <cmath>

#include "app/MusicHelper.h"
#include "battle/HelpShieldLayer.h"
#include "battle/StageScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/LevelMenuKit.h"
#include "menus/ScreenSeams.h"
#include "shop/GunUpdateLayer.h"
#include "shop/TablePrice.h"
#include "shop/UIStoreLayer.h"
#include "shop/WuQiLayer.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/FlingTime.h"
#include "ui/GeneralDialog.h"

// Starts at gun 0, so the upgrade panel has a gun to show before the first tap. Being static, it
// outlives the list, and a rebuilt tab finds the last selection again.
int32_t SelectGunScrollView::m_nCurSelectItemGunType = 0;

namespace {

constexpr const char* kTag = "SelectGunItem";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr float kCloseSeconds = 0.1f;
// Length of one fade; a full pulse, out and back in, takes 4 seconds.
constexpr float kGlowSeconds = 2.0f;

// Store tutorial steps the cards take part in.
constexpr int kStepBuyCard = 101;
// The step numbers double as child tags on the store layer, which is how a step's overlay is found
// and removed.
constexpr int kStepBuyDialog = 102;
constexpr int kStepEquip = 103;
constexpr int kStepAttack = 104;

// Codes that tell the store's shortfall message which currency ran out.
constexpr int kCoinShortfall = 10;
constexpr int kGemShortfall = 11;
constexpr int kPackBought = 2;
constexpr int kCoinPriceAttribute = 9;
constexpr int kGemPriceAttribute = 10;

struct CardLook {
    const char* frame;
    const char* button;
    const char* label;
};
// Indexed by GunCardState, so the rows must keep the enum's order: locked, buyable, owned,
// equipped. The last two share frame and button and differ only in the label.
constexpr CardLook kLooks[] = {
    {"kuang_zb_hui.png", "an_wjiesuo.png", "zi_wjiesuo.png"},
    {"kuang_zb.png", "an_goumai.png", "zi_goumai.png"},
    {"kuang_zb.png", "an_xiezai.png", "zi_zhuangbei.png"},
    {"kuang_zb.png", "an_xiezai.png", "zi_xiezai.png"},
};

// Indexed by gun number: 0 gives "shouqiang_1", 5 gives "jiqiang_2". A short list would leave null
// entries, and these strings go to a %s in the log line.
constexpr const char* kPurchaseNames[UISetLayerb::kGunTypeNum] = {
    "shouqiang_1", "jiqiang_1", "sandan_1",    "juji_1",    "shouqiang_2", "jiqiang_2",
    "sandan_2",    "juji_2",    "shouqiang_3", "jiqiang_3", "sandan_3",    "juji_3",
    "shouqiang_4", "jiqiang_4", "sandan_4",    "juji_4",    "jiatelin",    "huojiantong",
};

// Which gun marks which weapon gift pack bought (packs 0 to 5).
constexpr int kPackGuns[UISetLayerb::kWeaponPackNum] = {2, 5, 11, 9, 14, 13};

engine::Sprite* frameSprite(const std::string& frame) {
    return LevelMenuKit::frameSprite(kTag, frame.c_str());
}

// An empty name, which gunPictureFrame returns for a value that is no gun, leaves the old picture
// in place.
void showFrame(engine::Sprite* sprite, const std::string& frame) {
    if (sprite && !frame.empty()) sprite->setSpriteFrame(frame);
}

bool storeTutorialOpen() {
    return !UISetLayerb::shared()->m_bStoreTeachingDone;
}

// The store, its weapons tab and the panel are each checked, so a card can call this when one of
// them does not exist.
void redrawUpgradePanel() {
    if (UIStoreLayer* store = UISetLayerb::shared()->getm_pUIStoreLayer())
        if (WuQiLayer* tab = store->getm_pWuqiLayer())
            if (GunUpdateLayer* panel = tab->getGunUpdateLayer()) panel->updateFourLinePointUI();
}

}  // namespace

// ------------------------------------------------------------------------------------------ card

SelectGunItem::~SelectGunItem() {
    // These two are retained by the card itself; the other sprites belong to the node tree and go
    // with the children.
    engine::safeRelease(m_pBtnBg);
    engine::safeRelease(m_pTagLabel);
}

void SelectGunItem::setm_pBtnBg(engine::Sprite* sprite) {
    engine::assignRetained(m_pBtnBg, sprite);
}

std::string SelectGunItem::gunPictureFrame(int gun) {
    if (gun == UISetLayerb::kGatling) return "jiatl.png";
    if (gun == UISetLayerb::kRocketLauncher) return "rpg.png";
    // Guns below the gatling run in groups of four, one group per tier. Gun 6 gives family 6 % 4 =
    // 2 and tier 6 / 4 + 1 = 2, so "sandan2.png". The range check must come first, since a
    // negative remainder would index before the array.
    if (gun < 0 || gun >= UISetLayerb::kGatling) return std::string();
    static constexpr const char* kFamilies[] = {"shouqiang", "jiqiang", "sandan", "juji"};
    return std::string(kFamilies[gun % 4]) + std::to_string(gun / 4 + 1) + ".png";
}

const char* SelectGunItem::purchaseItemName(int gun) {
    if (gun < 0 || gun >= UISetLayerb::kGunTypeNum) return "";
    return kPurchaseNames[gun];
}

// The pack is the position of the gun in kPackGuns: gun 11 gives pack 2, gun 0 is not listed and
// gives -1. A new pack needs its entry there.
int SelectGunItem::weaponPackOfGun(int gun) {
    for (int pack = 0; pack < UISetLayerb::kWeaponPackNum; ++pack)
        if (kPackGuns[pack] == gun) return pack;
    return -1;
}

int32_t SelectGunItem::coinPriceOf(int gun) {
    return shopprice::whole(UISetLayerb::shared()->getValueOfGunAttribute(gun, kCoinPriceAttribute, 0));
}

int32_t SelectGunItem::gemPriceOf(int gun) {
    return shopprice::whole(UISetLayerb::shared()->getValueOfGunAttribute(gun, kGemPriceAttribute, 0));
}

// The order of the checks decides: a gun missing from the unlocked list counts as locked even if
// it is bought, and the loadout is asked about only for a bought gun.
GunCardState SelectGunItem::stateOfGun(int gun) {
    const UISetLayerb* state = UISetLayerb::shared();
    if (!state->isGunHasUnClock(gun)) return GunCard_Locked;
    if (!state->isGunHasBuy(gun)) return GunCard_Buyable;
    return state->isGunHasEquip(gun) ? GunCard_Equipped : GunCard_Owned;
}

// Each picture is optional: a frame that cannot be found leaves its member null, and the code that
// uses the member later checks for that. The pictures chosen here are placeholders until
// updateCurShow and setTag replace them.
bool SelectGunItem::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, 0}, kWidth, kHeight)) return false;
    setAnchorPoint(engine::Vec2{0.0f, 0.0f});

    m_pFrameSprite = frameSprite("kuang_zb.png");
    if (m_pFrameSprite) {
        m_pFrameSprite->setPosition(64.0f, 54.0f);
        addChild(m_pFrameSprite, -1);
    }
    m_pGunSprite = frameSprite(gunPictureFrame(0));
    if (m_pGunSprite) {
        m_pGunSprite->setPosition(64.0f, 54.0f);
        addChild(m_pGunSprite, 0);
    }
    if (engine::Sprite* button = frameSprite("an_goumai.png")) {
        // Retained as well as added as a child, because the pointer is also read for hit tests and
        // as the tutorial's target.
        setm_pBtnBg(button);
        const float frameWidth = m_pFrameSprite ? m_pFrameSprite->getContentSize().width : kWidth;
        const engine::Size size = button->getContentSize();
        // Its bottom-right corner is the card's.
        button->setPosition(frameWidth - size.width / 2.0f, size.height / 2.0f);
        addChild(button, 1);
    }
    m_pBtnLabel = frameSprite("zi_goumai.png");
    if (m_pBtnLabel) {
        m_pBtnLabel->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        m_pBtnLabel->setPosition(56.0f, 33.0f);
        addChild(m_pBtnLabel, 2);
    }
    m_pGlow = frameSprite("kuang_zb_act.png");
    if (m_pGlow) {
        m_pGlow->setPosition(m_pFrameSprite ? m_pFrameSprite->getPosition() : engine::Vec2{64.0f, 54.0f});
        m_pGlow->setVisible(false);
        addChild(m_pGlow, 0);
        // The pulse is started once here; showGlow and unClicked only switch visibility and never
        // restart it.
        m_pGlow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(kGlowSeconds), engine::FadeIn::create(kGlowSeconds))));
    }
    // No tag has been set yet, so this shows the state of gun 0. The list's owner must call setTag
    // to give the card its real gun.
    updateCurShow(m_nGun);
    return true;
}

// Keeps the tag and m_nGun equal, which the code relies on: the list reads the tag while the
// dialog handlers and prices use m_nGun.
void SelectGunItem::setTag(int tag) {
    engine::LayerColor::setTag(tag);
    m_nGun = tag;
    // The number as text, as the card has always made it; nothing shows it.
    engine::LabelTTF* label = engine::LabelTTF::create(std::to_string(tag), "fonts/arial.ttf", 20.0f);
    engine::assignRetained(m_pTagLabel, label);
    updateCurShow(m_nGun);
    // updateCurShow changes the tint, frame, button and label but not the gun's picture, so that
    // is set separately.
    showFrame(m_pGunSprite, gunPictureFrame(m_nGun));
}

// Only the card's look and cached state follow the argument; m_nGun stays as it is. Callers
// therefore pass the card's own gun, or a tap would act on one gun with another's state.
void SelectGunItem::updateCurShow(int gun) {
    m_eState = stateOfGun(gun);
    const CardLook& look = kLooks[m_eState];
    if (m_pGunSprite)
        m_pGunSprite->setColor(m_eState == GunCard_Locked ? kLockedTint : engine::Color3B{255, 255, 255});
    showFrame(m_pFrameSprite, look.frame);
    showFrame(m_pBtnBg, look.button);
    showFrame(m_pBtnLabel, look.label);
}

void SelectGunItem::showGlow() const {
    if (m_pGlow) m_pGlow->setVisible(true);
}

void SelectGunItem::unClicked() {
    if (m_pGlow) m_pGlow->setVisible(false);
}

// Null when the card's parent is not a gun list, so callers check the result.
SelectGunScrollView* SelectGunItem::list() const {
    return dynamic_cast<SelectGunScrollView*>(getParent());
}

void SelectGunItem::redrawLoadout() const {
    if (UIStoreLayer* store = UISetLayerb::shared()->getm_pUIStoreLayer())
        if (WuQiLayer* tab = store->getm_pWuqiLayer()) tab->updateFourButtonShow();
}

// The dialog stays on screen for the length of the fade and its buttons may still report, so
// handlers must cope with a second call. A sender of another type is ignored.
void SelectGunItem::closeDialog(engine::Ref* dialog) const {
    if (auto* shown = dynamic_cast<DiTranslation*>(dialog)) shown->fadeOutAndRemove(kCloseSeconds);
}

void SelectGunItem::onClicked(float x, float y) {
    MusicHelper::shared()->playEffect(kClick);
    // The button's box is in the card's coordinates, as are x and y. A tap elsewhere on the card
    // only lights the glow; the list has already recorded the selection.
    if (!m_pBtnBg || !m_pBtnBg->boundingBox().containsPoint(engine::Vec2{x, y})) {
        showGlow();
        return;
    }
    if (SelectGunScrollView* cards = list()) cards->removePressClickAffect();
    showGlow();
    // The selection is stored before the redraw, because the panel takes its gun from this static
    // value.
    SelectGunScrollView::m_nCurSelectItemGunType = getTag();
    redrawUpgradePanel();

    UISetLayerb* state = UISetLayerb::shared();
    UIStoreLayer* store = state->getm_pUIStoreLayer();
    // Acts on the state from the last updateCurShow, not on a fresh reading. Whatever changes a
    // gun elsewhere has to refresh the cards, for example through requestRefresh.
    switch (m_eState) {
        case GunCard_Locked: {
            GeneralDialog* dialog = GeneralDialog::create();
            if (!dialog || !store) return;
            // The locked gatling leads to the shop dialog, while the other locked guns are
            // explained by the stage that unlocks them.
            if (m_nGun == UISetLayerb::kGatling) {
                dialog->initBuyJiaTeLinDialog(this, ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyJiaYes),
                                              ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyDialogPressNo));
            } else {
                int difficulty = 0, chapter = 1, level = 1;
                UISetLayerb::unClockGunNeedLevelM(m_nGun, &difficulty, &chapter, &level);
                // Both buttons get the "no" handler, since there is nothing to accept here and
                // either one just closes the dialog.
                dialog->initGunHasNotUnClock(this,
                                             ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyDialogPressNo),
                                             ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyDialogPressNo),
                                             difficulty, chapter, level);
            }
            dialog->setPosition(0.0f, 0.0f);
            store->addChild(dialog, kDialogDepth);
            break;
        }
        case GunCard_Buyable: {
            GeneralDialog* dialog = GeneralDialog::create();
            if (!dialog || !store) return;
            // Added before it is set up: the store lesson's spotlight inside it needs the scene.
            store->addChild(dialog, kDialogDepth, kBuyDialogTag);
            dialog->initWhetherBuyGunDialog(this,
                                            ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyDialogPressYes),
                                            ENGINE_MENU_SELECTOR(SelectGunItem::onWetherBuyDialogPressNo),
                                            gemPriceOf(m_nGun), coinPriceOf(m_nGun));
            dialog->setPosition(0.0f, 0.0f);
            // The overlay pointing at the card's button has done its work once the dialog is open.
            if (storeTutorialOpen()) store->removeChildByTag(kStepBuyCard);
            break;
        }
        case GunCard_Owned: {
            state->equipAGun(m_nGun);
            redrawLoadout();
            state->paddingGunAttribute();
            // Refreshes the whole list rather than this card alone, so another card whose gun
            // changed its place in the loadout shows that too.
            if (SelectGunScrollView* cards = list()) cards->updateItemView();
            if (storeTutorialOpen() && store) {
                store->removeChildByTag(kStepEquip);
                state->doCompleteTeachingType(kStepEquip);
                if (!state->isThisTeachingComplete(kStepAttack)) store->showTeaching(kStepAttack, nullptr);
            }
            break;
        }
        // Unloading is the reverse of the case above, but only this card is redrawn. The loadout
        // buttons and gun attributes are brought up to date after the change, as they depend on
        // it.
        case GunCard_Equipped:
            state->unloadAGun(m_nGun);
            updateCurShow(m_nGun);
            redrawLoadout();
            state->paddingGunAttribute();
            break;
    }
}

// Checks everything before it changes anything: a shortfall returns with balances and guns
// untouched and leaves the dialog open.
void SelectGunItem::onWetherBuyDialogPressYes(engine::Ref* dialog) {
    UISetLayerb* state = UISetLayerb::shared();
    UIStoreLayer* store = state->getm_pUIStoreLayer();
    // A second yes while the dialog fades out, or any yes for a gun already owned, must not pay
    // again nor list the gun twice.
    if (state->isGunHasBuy(m_nGun)) {
        closeDialog(dialog);
        return;
    }
    const int32_t coins = coinPriceOf(m_nGun);
    const int32_t gems = gemPriceOf(m_nGun);
    // A gun may cost both currencies and each must be covered. With both short, only the coin
    // message appears, because this check returns first.
    if (state->getCoinsValue() < coins) {
        if (store) store->showCoinsZuanShiXunZhangNotEnough(kCoinShortfall);
        return;
    }
    if (state->getGemsValue() < gems) {
        if (store) store->showCoinsZuanShiXunZhangNotEnough(kGemShortfall);
        return;
    }
    // Widened before the minus sign, since negating the lowest 32-bit value would overflow.
    state->alterCoinsNum(-static_cast<int64_t>(coins), true);
    state->alterGemsNum(-static_cast<int64_t>(gems));
    state->m_vBoughtGuns.push_back(m_nGun);
    const int pack = weaponPackOfGun(m_nGun);
    // Buying gun 9 alone marks pack 3 as bought; a gun outside kPackGuns has pack -1 and must not
    // index the array.
    if (pack >= 0) state->m_aWeaponPackStates[pack] = kPackBought;

    // Comes after the gun is listed as bought, otherwise the card would work out the old state and
    // keep its buy button.
    updateCurShow(m_nGun);
    if (store) store->updateCurrencyValue();
    // The save follows the payment, the new gun and the pack mark, so the three are stored
    // together.
    GameRecord::SaveGameProgress();
    redrawUpgradePanel();
    closeDialog(dialog);

    if (!state->isThisTeachingComplete(kStepBuyCard)) state->doCompleteTeachingType(kStepBuyCard);
    if (!state->isThisTeachingComplete(kStepBuyDialog)) state->doCompleteTeachingType(kStepBuyDialog);
    // The two buying steps are marked complete first; then the tutorial moves on to equipping and
    // points at this same button, which now shows the equip label.
    if (storeTutorialOpen() && !state->isThisTeachingComplete(kStepEquip) && store)
        store->showTeaching(kStepEquip, m_pBtnBg);

    engine::logf(engine::LogLevel::Info, kTag, "JNI-sendMobBuy-ch=%s,number=%d,price=%f",
                 purchaseItemName(m_nGun), 1, 0.0);
}

void SelectGunItem::onWetherBuyDialogPressNo(engine::Ref* dialog) {
    closeDialog(dialog);
}

// Closes the question first, then opens the shop dialog at the same depth. Nothing is paid or
// granted here.
void SelectGunItem::onWetherBuyJiaYes(engine::Ref* dialog) {
    closeDialog(dialog);
    if (UIStoreLayer* store = UISetLayerb::shared()->getm_pUIStoreLayer())
        ScreenSeams::openShopDialog(store, kDialogDepth);
}

// ------------------------------------------------------------------------------------------ list

SelectGunScrollView::~SelectGunScrollView() {
    unscheduleUpdate();
    engine::safeRelease(m_pPageLayer);
}

void SelectGunScrollView::setm_pPageLayer(engine::Array* cards) {
    engine::assignRetained(m_pPageLayer, cards);
}

bool SelectGunScrollView::init() {
    if (!engine::Layer::init()) return false;
    setm_pPageLayer(engine::Array::createWithCapacity(5));
    if (!m_pPageLayer) return false;
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// The last argument makes the list swallow touches it accepts; those it refuses in onTouchBegan go
// on to other delegates.
void SelectGunScrollView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// requestRefresh only raises a flag, so several requests within one frame cost one redraw. Unlike
// updateItemView, this never adds the gatling card.
void SelectGunScrollView::update(float) {
    if (!m_bRefresh) return;
    m_bRefresh = false;
    for (engine::Ref* object : *m_pPageLayer) {
        auto* card = static_cast<SelectGunItem*>(object);
        card->updateCurShow(card->getTag());
    }
}

// Cards hang below the list's origin: the first at y = -114, the second at -228. The scroll limit
// grows with the count, so 17 cards give 17 * 119 - 427 = 1596. Set the tag as well, because the
// list finds cards by it.
void SelectGunScrollView::addPage(SelectGunItem* card) {
    if (!card || !m_pPageLayer) return;
    const float before = static_cast<float>(m_pPageLayer->count());
    card->setContentSize(engine::Size{SelectGunItem::kWidth, SelectGunItem::kHeight});
    card->setPosition(0.0f, -(before + 1.0f) * kCardPitch);
    addChild(card);
    m_pPageLayer->addObject(card);
    m_nCount = static_cast<int>(m_pPageLayer->count());
    m_fMinY = 0.0f;
    m_fMaxY = static_cast<float>(m_nCount) * 119.0f - 427.0f;
}

SelectGunItem* SelectGunScrollView::getItem(int index) const {
    // A negative index would turn into a huge one in the unsigned conversion.
    if (!m_pPageLayer || index < 0) return nullptr;
    return static_cast<SelectGunItem*>(m_pPageLayer->objectAtIndex(static_cast<size_t>(index)));
}

SelectGunItem* SelectGunScrollView::cardOfGun(int gun) const {
    if (!m_pPageLayer) return nullptr;
    for (engine::Ref* object : *m_pPageLayer) {
        auto* card = static_cast<SelectGunItem*>(object);
        if (card->getTag() == gun) return card;
    }
    return nullptr;
}

void SelectGunScrollView::updateItemView() {
    if (!m_pPageLayer) return;
    // The search by tag keeps a second gatling card out, however often this is called.
    if (UISetLayerb::shared()->isGunHasBuy(UISetLayerb::kGatling) && m_pPageLayer->count() <= 17 &&
        !cardOfGun(UISetLayerb::kGatling)) {
        SelectGunItem* gatling = SelectGunItem::create();
        auto* last = static_cast<SelectGunItem*>(m_pPageLayer->lastObject());
        if (gatling && last) {
            gatling->setTag(UISetLayerb::kGatling);
            // Leaving both the array and the parent could drop the last reference, so the card is
            // held until it is added back.
            last->retain();
            m_pPageLayer->removeLastObject();
            // False keeps the card's running actions, so its glow goes on pulsing after the move.
            removeChild(last, false);
            // addPage places by the current count, so the order matters. With 17 cards, the
            // gatling takes the freed place at -1938 and the old last card moves down to -2052.
            addPage(gatling);
            addPage(last);
            last->release();
        }
    }
    for (engine::Ref* object : *m_pPageLayer) {
        auto* card = static_cast<SelectGunItem*>(object);
        card->updateCurShow(card->getTag());
    }
}

void SelectGunScrollView::removePressClickAffect() {
    if (!m_pPageLayer) return;
    for (engine::Ref* object : *m_pPageLayer) static_cast<SelectGunItem*>(object)->unClicked();
}

// A bounding box is expressed in the parent's space, so the touch is converted to that space
// first. A node without a parent is tested against the raw location.
bool SelectGunScrollView::isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const {
    if (!node || !touch) return false;
    const engine::Node* parent = node->getParent();
    const engine::Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return node->boundingBox().containsPoint(at);
}

// While the store tutorial is open, the list holds still until both the buying and the equipping
// steps are complete, which keeps the highlighted card under its spotlight.
bool SelectGunScrollView::dragLocked() const {
    const UISetLayerb* state = UISetLayerb::shared();
    return !state->m_bStoreTeachingDone &&
           (!state->isThisTeachingComplete(kStepBuyCard) || !state->isThisTeachingComplete(kStepEquip));
}

bool SelectGunScrollView::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    if (!GameLevelData::buyGunSelect_Size.containsPoint(at)) return false;
    // Stops a fling still running, so the list rests under the finger instead of moving against
    // the drag.
    stopAllActions();
    m_tStartPoint = at;
    m_tLastPoint = at;
    m_tBeginTime = engine::Clock::timeOfDay();
    return true;
}

void SelectGunScrollView::onTouchMoved(engine::Touch* touch) {
    if (dragLocked()) return;
    const engine::Vec2 at = touch->getLocation();
    // Moves by the step since the last event and checks no limits; fling brings the list back into
    // range on release.
    setPosition(getPositionX(), getPositionY() + (at.y - m_tLastPoint.y));
    m_tLastPoint = at;
}

void SelectGunScrollView::onTouchEnded(engine::Touch* touch) {
    m_tEndTime = engine::Clock::timeOfDay();
    m_tEndPoint = touch->getLocation();
    const engine::Vec2 moved = m_tEndPoint - m_tStartPoint;
    // Compares squares to avoid a root: a move of (3, 3) gives 18 and is a tap, (3, 4) gives 25
    // and is a fling.
    if (moved.x * moved.x + moved.y * moved.y >= kTapSquaredDistance) {
        fling();
        return;
    }
    // Copied: a card's tap may rebuild the list (the gatling card goes in).
    engine::Array* cards = engine::Array::create();
    if (!cards) return;
    cards->addObjectsFromArray(m_pPageLayer);
    for (engine::Ref* object : *cards) {
        auto* card = static_cast<SelectGunItem*>(object);
        if (!isTouchInsideNode(card, touch)) continue;
        m_nCurSelectItemGunType = card->getTag();
        removePressClickAffect();
        MusicHelper::shared()->playEffect(kClick);
        // Distance of the touch below the list's top, scroll included. With the list at 0 and a
        // touch at height 200, s = 412 - 200 = 212, slot 1, and y = 109 - (212 - 114) = 11.
        const double s = static_cast<double>(kListTop) - m_tEndPoint.y + getPositionY();
        // Bounded before the conversion, so a list scrolled far away still names a card.
        const double slot = std::clamp(std::isnan(s) ? 0.0 : std::trunc(s / kCardPitch), 0.0,
                                       static_cast<double>(kLastCardIndex));
        const int k = static_cast<int>(slot);
        const float x = m_tEndPoint.x - kListLeft;
        const float y = SelectGunItem::kHeight - static_cast<float>(s - kCardPitch * k);
        card->onClicked(x, y);
        // Runs again after the tap has been handled, since a tap outside the button does not
        // redraw the panel itself and one on it may have changed the gun.
        redrawUpgradePanel();
    }
}

// Speed is in points per second. 150 points in 250 ms give 600, so h = 1: 300 points in 1 second.
// 300 points in the same time give h = 2 and 1200 points, which is cut to 800 in 1.4 seconds.
void SelectGunScrollView::fling() {
    const double ms = FlingTime::milliseconds(m_tBeginTime, m_tEndTime);
    const double velocity = static_cast<double>(m_tEndPoint.y - m_tStartPoint.y) / ms * 1000.0;
    const double h = std::abs(velocity) / kFlingSpeedUnit;
    double distance = kFlingDistanceUnit * h * h;
    float seconds = static_cast<float>(h);
    if (distance > kFlingMaxDistance) {
        distance = kFlingMaxDistance;
        seconds = kFlingMaxSeconds;
    }
    // An upward swipe has a positive velocity and raises the list, bringing lower cards into view.
    float target = getPositionY() + static_cast<float>(velocity < 0.0 ? -distance : distance);
    if (target < m_fMinY) target = 0.0f;
    if (target > m_fMaxY) target = m_fMaxY;
    // The ease wraps the move alone: around a sequence it would lose its overshoot.
    runAction(
        engine::EaseBackOut::create(engine::MoveTo::create(seconds, engine::Vec2{getPositionX(), target})));
}

// A cancelled touch neither selects nor flings; the list stays where the drag left it.
void SelectGunScrollView::onTouchCancelled(engine::Touch*) {}
