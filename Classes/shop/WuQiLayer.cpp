/*
 * Presses on the four loadout slots become edits of the equip map in the shared UISetLayerb, and
 * the slot buttons and gun cards are then redrawn from that map. This layer keeps no loadout of
 * its own, just the index of the pressed slot, which has to be set before the equip strip opens
 * because equipGun, unLoadPressedGun and the arrow all act on it. Each edit runs to a save before
 * it returns, so leaving the tab needs none. Start reads the same map and leads to a dialog, an
 * offer or the loading screen.
 */
#include "shop/WuQiLayer.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/LevelMenuKit.h"
#include "menus/ScreenSeams.h"
#include "shop/EquipGunDialog.h"
#include "shop/FreeLiao.h"
#include "shop/GunUpdateLayer.h"
#include "shop/SelectGunScrollView.h"
#include "shop/ShopKit.h"
#include "shop/UIStoreLayer.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "state/UISetLayerb.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "WuQiLayer";
constexpr const char* kEmptySlot = "aocao_zhuangbei.png";
// Centre of slot 0; with the pitch of 91 the four centres lie at x 266, 357, 448 and 539. Buttons,
// glows and the arrow share this sum, so a change here moves them together, but not the empty
// frames, which init places from 235.
constexpr float kSlotX = 266.0f;
constexpr float kSlotPitch = 91.0f;
constexpr float kSlotY = -378.5f;
constexpr float kArrowTop = -322.5f;
constexpr float kArrowBottom = -339.5f;
constexpr float kArrowSeconds = 0.6f;
constexpr float kStripY = -207.0f;
// Where the strip starts its slide; it ends at x 0.
constexpr float kStripHiddenX = -480.0f;
constexpr float kStripSlideSeconds = 0.2f;
constexpr float kGlowSeconds = 2.0f;
constexpr float kSweepSeconds = 2.0f;
// The sweep jumps back in no visible time, but as an interval, so the repeat stays one sequence.
constexpr float kSweepReturnSeconds = 0.0001f;
// Scroll distance per gun card, used by init to bring the best bought gun into view.
constexpr float kCardPitch = 114.0f;
constexpr float kDialogFadeSeconds = 0.1f;

// Indexed by gun number, so the order is fixed by the numbering in UISetLayerb. If kGunTypeNum
// grows without a new picture here, this still compiles and the last entries are null, which
// changeButtonSprite would dereference.
constexpr const char* kGunPictures[UISetLayerb::kGunTypeNum] = {
    "shouqiangxiao1.png", "jiqiangx1.png", "sandanx1.png",       "jujix1.png",         "shouqiangxiao2.png",
    "jiqiangx2.png",      "sandanx2.png",  "jujix2.png",         "shouqiangxiao3.png", "jiqiangx3.png",
    "sandanx3.png",       "jujix3.png",    "shouqiangxiao4.png", "jiqiangx4.png",      "sandanx4.png",
    "jujix4.png",         "jiatlx.png",    "rpgx.png",
};

engine::Sprite* placed(engine::Node* parent, const char* frame, const engine::Vec2& anchor,
                       const engine::Vec2& at, int depth) {
    return ShopKit::placed(parent, kTag, frame, anchor, at, depth);
}

}  // namespace

// The check for kNoGun comes first, so an empty slot gets its frame even if that constant lies
// outside the range of gun numbers.
const char* WuQiLayer::gunPicture(int gun) {
    if (gun == UISetLayerb::kNoGun) return kEmptySlot;
    if (gun < 0 || gun >= UISetLayerb::kGunTypeNum) return "";
    return kGunPictures[gun];
}

// The arrow is the one member this layer retains itself; the other node pointers are plain ones to
// children.
WuQiLayer::~WuQiLayer() {
    engine::safeRelease(m_pEqupGunSelect);
}

void WuQiLayer::setm_pEqupGunSelect(engine::Sprite* sprite) {
    engine::assignRetained(m_pEqupGunSelect, sprite);
}

bool WuQiLayer::init() {
    if (!engine::Layer::init()) return false;
    // Its top-left corner at (0, 892): the origin of everything below sits at (0, 412) on screen.
    ignoreAnchorPointForPosition(false);
    // The position names the top-left corner because of this anchor. A y below is added to 412 to
    // get the screen height: the Start button at -382.5 has its centre at 29.5.
    setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    setPosition(0.0f, 892.0f);
    scheduleUpdate();

    m_pStartButton = LevelMenuKit::addButton(this, "an_fanhui.png", engine::Vec2{713.5f, -382.5f}, 5, this,
                                             ENGINE_MENU_SELECTOR(WuQiLayer::onStartGamePressed));
    if (SpriteButton* missions =
            LevelMenuKit::addButton(this, "an_xrwdc01.png", engine::Vec2{735.0f, -39.0f}, 20, this,
                                    ENGINE_MENU_SELECTOR(WuQiLayer::onTaskPressed))) {
        // update finds the button again by this tag, so no member is kept for it.
        missions->setTag(kTaskButtonTag);
        const engine::Size size = missions->getContentSize();
        // A child of the button, so it hides and shows with it. Child coordinates start at the
        // parent's lower left corner, hence half the size to centre it.
        if (engine::Sprite* pulse = placed(missions, "an_xrwdc02.png", {0.5f, 0.5f},
                                           {size.width / 2.0f, size.height / 2.0f}, 1)) {
            pulse->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
        }
        missions->setVisible(GameTask::shared()->isHasCompleteTask());
    }
    LevelMenuKit::addButton(this, "an_return.png", engine::Vec2{85.0f, -382.5f}, 5, this,
                            ENGINE_MENU_SELECTOR(WuQiLayer::onReturnPressed));

    placed(this, "bg_jinengkong.png", {0.0f, 1.0f}, {181.0f, -318.0f}, 6);
    placed(this, "bg_L.png", {0.0f, 0.0f}, {0.0f, -412.0f}, 3);
    placed(this, "bg_top.png", {0.0f, 1.0f}, {0.0f, 68.0f}, 3);
    for (int i = 0; i < UISetLayerb::kLoadoutSlotNum; ++i)
        placed(this, kEmptySlot, {0.0f, 1.0f}, {235.0f + kSlotPitch * static_cast<float>(i), -347.5f}, 2);

    // Hidden until a strip has finished sliding in; equipGunDialogShowCallBack then moves it over
    // the pressed slot.
    if (engine::Sprite* arrow =
            placed(this, "bgkuang_beibao03.png", {0.5f, 0.5f}, {kSlotX, kArrowTop}, 100)) {
        arrow->setVisible(false);
        setm_pEqupGunSelect(arrow);
    }

    // Entry i has to be the handler that presses slot i, as the handlers are told the sender but
    // no index. This table and m_pSlotButtons both hold four entries, so a larger kLoadoutSlotNum
    // means extending both.
    const engine::SelMenuHandler slotHandlers[] = {ENGINE_MENU_SELECTOR(WuQiLayer::onOneBtnPressed),
                                                   ENGINE_MENU_SELECTOR(WuQiLayer::onTwoBtnPressed),
                                                   ENGINE_MENU_SELECTOR(WuQiLayer::onThreeBtnPressed),
                                                   ENGINE_MENU_SELECTOR(WuQiLayer::onFourBtnPressed)};
    for (int i = 0; i < UISetLayerb::kLoadoutSlotNum; ++i) {
        const float x = kSlotX + kSlotPitch * static_cast<float>(i);
        m_pSlotButtons[i] =
            LevelMenuKit::addButton(this, kEmptySlot, engine::Vec2{x, kSlotY}, 6, this, slotHandlers[i]);
        engine::Sprite* glow = placed(this, kEmptySlot, {0.5f, 0.5f}, {x, kSlotY - 1.0f}, 4);
        if (!glow) continue;
        // Both factors are the colour already on screen, so the result is dst * (src + dst). With
        // src 0.5, a backdrop of 0.8 rises to 1.04 and is cut to 1, while one of 0.2 falls to
        // 0.14: bright parts flare and dark parts sink.
        glow->setBlendFunc(engine::BlendFunc{engine::blend::kDstColor, engine::blend::kDstColor});
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(kGlowSeconds), engine::FadeIn::create(kGlowSeconds))));
        engine::Sprite* sweep = placed(glow, "aocao_zhuangbei02.png", {0.0f, 0.0f}, {4.0f, 80.0f}, 5);
        if (!sweep) continue;
        // The sweep is stretched to the slot's width less 23, and to a height of 10. A slot 103
        // wide and a picture 40 wide give 80 / 40 = 2. The glow's width stands in when the button
        // could not be made, the max keeps a narrow slot from mirroring the picture, and the size
        // check avoids a division by zero.
        const engine::Size own = sweep->getContentSize();
        const float width =
            (m_pSlotButtons[i] ? m_pSlotButtons[i]->getContentSize().width : glow->getContentSize().width) -
            23.0f;
        if (own.width > 0.0f && own.height > 0.0f) {
            sweep->setScaleX(std::max(width, 0.0f) / own.width);
            sweep->setScaleY(10.0f / own.height);
        }
        // Here the result is dst * (1 + src), so unlike the glow the sweep can brighten but not
        // darken. It falls 90 units in two seconds, then jumps back to the top.
        sweep->setBlendFunc(engine::BlendFunc{engine::blend::kDstColor, engine::blend::kOne});
        sweep->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(kSweepSeconds, engine::Vec2{4.0f, -10.0f}),
            engine::MoveTo::create(kSweepReturnSeconds, engine::Vec2{4.0f, 80.0f}))));
    }
    // The buttons were all created with the empty frame; this puts in the guns already equipped
    // and needs the buttons to exist.
    updateFourButtonShow();

    UISetLayerb* state = UISetLayerb::shared();
    if (SelectGunScrollView* list = SelectGunScrollView::create()) {
        list->setPosition(10.0f, 0.0f);
        list->setContentSize(engine::Size{129.0f, 400.0f});
        for (int gun = 0; gun < UISetLayerb::kGunTypeNum; ++gun) {
            // The gatling joins the list only once bought (the list adds it then).
            if (gun == UISetLayerb::kGatling && !state->isGunHasBuy(gun)) continue;
            SelectGunItem* card = SelectGunItem::create();
            if (!card) continue;
            // The tag carries the gun number, and later refreshes read it instead of the list
            // index. The two can differ: with the gatling left out, any card after it sits one
            // index lower than its number.
            card->setTag(gun);
            list->addPage(card);
        }
        addChild(list, 2);
        setslectGunView(list);
        // Scrolls to the best gun bought, held within the list's range: gun 5 asks for 5 * 114 =
        // 570, and with a maximum of 400 it stops at 400. This replaces the y of 0 set above and
        // keeps the x of 10.
        const float best = static_cast<float>(state->getBigestGunHasBuy()) * kCardPitch;
        list->setPosition(list->getPositionX(),
                          std::max(list->getScrollMin(), std::min(best, list->getScrollMax())));
    }

    m_pGunUpdateLayer = GunUpdateLayer::create();
    if (m_pGunUpdateLayer) {
        m_pGunUpdateLayer->setPosition(184.0f, -10.0f);
        addChild(m_pGunUpdateLayer, 0);
    }
    m_pSlotRail = placed(this, "aocao.png", {0.0f, 1.0f}, {150.0f, -5.0f}, 4);
    return true;
}

void WuQiLayer::update(float) {
    if (engine::Node* missions = getChildByTag(kTaskButtonTag))
        missions->setVisible(GameTask::shared()->isHasCompleteTask());
}

// Null for a slot out of range, and also for one whose button could not be made.
SpriteButton* WuQiLayer::getSlotButton(int slot) const {
    if (slot < 0 || slot >= UISetLayerb::kLoadoutSlotNum) return nullptr;
    return m_pSlotButtons[slot];
}

// A gun number without a picture leaves the button showing what it showed before.
void WuQiLayer::changeButtonSprite(SpriteButton* button, int gun) {
    const char* picture = gunPicture(gun);
    if (*picture) ShopKit::showOnButton(button, kTag, picture);
}

// Redraws all four slots, since a swap changes two at once. Call it after the equip map has been
// written.
void WuQiLayer::updateFourButtonShow() {
    const UISetLayerb* state = UISetLayerb::shared();
    for (int slot = 0; slot < UISetLayerb::kLoadoutSlotNum; ++slot)
        changeButtonSprite(m_pSlotButtons[slot], state->getGunTypeOfID(slot));
}

void WuQiLayer::updateAllSelectGunItemView() {
    if (!slectGunView) return;
    for (int i = 0; i < slectGunView->getItemCount(); ++i)
        if (SelectGunItem* card = slectGunView->getItem(i)) card->updateCurShow(card->getTag());
    slectGunView->updateItemView();
}

// The pressed slot's old gun is read first, because the swap overwrites it. With gun 2 in slot 0
// and gun 5 in slot 1, pressing slot 0 and choosing 5 puts 5 in slot 0 and 2 in slot 1. If slot 0
// was empty, slot 1 becomes empty and the gun has simply moved. Choosing the gun the pressed slot
// already holds changes no slot, yet still redraws and saves. The swap keeps a gun from sitting in
// two slots.
void WuQiLayer::equipGun(int gun) {
    UISetLayerb* state = UISetLayerb::shared();
    const int pressed = m_nCurPressBtn;
    const int previous = state->getGunTypeOfID(pressed);
    if (state->isGunHasEquip(gun)) {
        for (int slot = 0; slot < UISetLayerb::kLoadoutSlotNum; ++slot) {
            if (slot == pressed || state->getGunTypeOfID(slot) != gun) continue;
            state->m_mEquipGuns[pressed] = gun;
            state->m_mEquipGuns[slot] = previous;
        }
    } else {
        state->m_mEquipGuns[pressed] = gun;
    }
    updateFourButtonShow();
    updateAllSelectGunItemView();
    state->paddingGunAttribute();
    GameRecord::SaveGameProgress();
}

// The last gun may be taken out too; the rule that one is needed is enforced at Start.
void WuQiLayer::unLoadPressedGun() {
    UISetLayerb* state = UISetLayerb::shared();
    if (state->getGunTypeOfID(m_nCurPressBtn) != UISetLayerb::kNoGun) {
        state->m_mEquipGuns[m_nCurPressBtn] = UISetLayerb::kNoGun;
        updateFourButtonShow();
        updateAllSelectGunItemView();
        state->paddingGunAttribute();
    }
    GameRecord::SaveGameProgress();
}

// A single filled slot, whichever it is, makes this false.
bool WuQiLayer::isCurEquipGunIsNone() const {
    const UISetLayerb* state = UISetLayerb::shared();
    for (int slot = 0; slot < UISetLayerb::kLoadoutSlotNum; ++slot)
        if (state->getGunTypeOfID(slot) != UISetLayerb::kNoGun) return false;
    return true;
}

// The index is stored before the strip opens, as the strip's choice and the arrow refer to it.
void WuQiLayer::pressSlot(int slot) {
    LevelMenuKit::click();
    setm_nCurPressBtn(slot);
    showEquipGunDialog();
}

// The handler names count from one, the slots from zero.
void WuQiLayer::onOneBtnPressed(engine::Ref*) {
    pressSlot(0);
}
void WuQiLayer::onTwoBtnPressed(engine::Ref*) {
    pressSlot(1);
}
void WuQiLayer::onThreeBtnPressed(engine::Ref*) {
    pressSlot(2);
}
void WuQiLayer::onFourBtnPressed(engine::Ref*) {
    pressSlot(3);
}

void WuQiLayer::showEquipGunDialog() {
    EquipGunDialog* strip = EquipGunDialog::create();
    if (!strip) {
        engine::logError(kTag, "no equip strip");
        return;
    }
    // Anchored by its top-left corner like this layer, so kStripHiddenX and kStripY give that
    // corner in the layer's coordinates.
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    strip->setContentSize(engine::Size{EquipGunDialog::kWidth, EquipGunDialog::kHeight});
    strip->setPosition(kStripHiddenX, kStripY);
    addChild(strip, kStripDepth);
    // The back-out ease wraps the move alone: around a sequence it would lose its overshoot.
    strip->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kStripSlideSeconds, engine::Vec2{0.0f, kStripY})),
        engine::CallFunc::create([this] { equipGunDialogShowCallBack(); })));
}

// Runs once the strip has arrived, and reads the pressed slot at that moment. The old bobbing must
// be stopped first, or two endless moves would pull the arrow between slots. For slot 2 it stands
// at x 266 + 2 * 91 = 448 and bobs 17 units down and back, 0.6 seconds each way.
void WuQiLayer::equipGunDialogShowCallBack() {
    if (!m_pEqupGunSelect) return;
    m_pEqupGunSelect->setVisible(true);
    m_pEqupGunSelect->stopAllActions();
    const float x = kSlotX + kSlotPitch * static_cast<float>(m_nCurPressBtn);
    m_pEqupGunSelect->setPosition(x, kArrowTop);
    m_pEqupGunSelect->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(kArrowSeconds, engine::Vec2{x, kArrowBottom}),
                                 engine::MoveTo::create(kArrowSeconds, engine::Vec2{x, kArrowTop}))));
}

// With no gun equipped, a dialog takes the place of the start. Otherwise an offer may open first
// and the loading waits until it closes; when none opens, loading begins at once.
void WuQiLayer::onStartGamePressed(engine::Ref*) {
    LevelMenuKit::click();
    UISetLayerb* state = UISetLayerb::shared();
    if (isCurEquipGunIsNone()) {
        UIStoreLayer* hub = state->getm_pUIStoreLayer();
        GeneralDialog* dialog = GeneralDialog::create();
        if (!hub || !dialog) {
            engine::logError(kTag, "no dialog for a start without a gun");
        } else {
            // The dialog hangs on the hub, while its two answers come back to this layer with the
            // dialog as sender.
            dialog->initCannotGamingWithoutGunDialog(
                this, ENGINE_MENU_SELECTOR(WuQiLayer::cannotGamingWithOutGunYesCallBack),
                ENGINE_MENU_SELECTOR(WuQiLayer::cannotGamingWithOutGunNoCallBack), 0);
            dialog->setPosition(0.0f, 0.0f);
            hub->addChild(dialog, kDialogDepth);
        }
    } else if (FreeLiao* offer = FreeLiao::openIfSwitched(state->getm_pUIStoreLayer(), FreeLiao::kKindCoins, 101,
                                                          9, FreeLiao::kDepth)) {
        // Either button of the offer leads on to the battle.
        offer->setClosedCallback([] { UISetLayerb::shared()->replaceToLoading(); });
    } else {
        state->replaceToLoading();
    }
    // One press completes at most one tutorial step: 105 first, and 109 on a later press, which
    // also sets the flag that skips this part from then on.
    if (state->m_bStoreTeachingDone) return;
    if (!state->isThisTeachingComplete(105)) {
        state->doCompleteTeachingType(105);
    } else if (!state->isThisTeachingComplete(109)) {
        state->m_bStoreTeachingDone = true;
        state->doCompleteTeachingType(109);
    }
}

// No slot was pressed on this path, so slot 0 is chosen; otherwise the strip would fill whichever
// slot was pressed last.
void WuQiLayer::cannotGamingWithOutGunYesCallBack(engine::Ref* sender) {
    setm_nCurPressBtn(0);
    showEquipGunDialog();
    if (auto* dialog = dynamic_cast<GeneralDialog*>(sender)) dialog->fadeOutAndRemove(kDialogFadeSeconds);
}

// The slots stay empty, so the next Start asks again.
void WuQiLayer::cannotGamingWithOutGunNoCallBack(engine::Ref* sender) {
    if (auto* dialog = dynamic_cast<GeneralDialog*>(sender)) dialog->fadeOutAndRemove(kDialogFadeSeconds);
}

void WuQiLayer::onReturnPressed(engine::Ref*) {
    LevelMenuKit::click();
    UISetLayerb::shared()->replaceToLittleLevelUI();
}

// Opened on the hub, not on this tab; without a hub the press does nothing.
void WuQiLayer::onTaskPressed(engine::Ref*) {
    if (UIStoreLayer* hub = UISetLayerb::shared()->getm_pUIStoreLayer())
        ScreenSeams::openMissionsDialog(hub, kMissionsDepth);
}
