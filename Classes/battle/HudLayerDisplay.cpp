// The HUD's display side: the layout, the counters, the gun-slot pictures and selection frame,
// the top-row buttons, the notices and the hand-offs at the end of a battle.
#include <string>

#include "actors/Hero.h"
#include "app/AdmobChartboost.h"
#include "app/MusicHelper.h"
#include "battle/GameFailedLayer.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/SkillButton.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "battle/UIPause.h"
#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/data/UserDefault.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "menus/ScreenSeams.h"
#include "shop/BuyGunGiftReplaceGun.h"
#include "shop/towcoms.h"
#include "state/GameRecord.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

// Builds the HUD's widgets, then keeps counters, gun slots and dialogs in step with the shared
// UISetLayerb state. initUI creates the nodes and ends by filling the counters from that state. A
// gun-slot press runs through onGunSlotPressed, which puts a pending bought gun into the slot
// before it looks the slot up and switches guns. Pausing stops the battle through the HUD's
// parent, while the shop and coin-magnet buttons only raise the enemy-stop flag. The dialogs at
// the end of a battle call back into the HUD, which leaves the battle through the current
// StageScene and then asks the state for the next screen.
constexpr const char* kTag = "HudLayer";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kEmptySlotFrame = "aocao_zhuangbei_Ingame.png";
constexpr const char* kRateCountKey = "askRateMeCount";
// The slot frames and the selection frame go into the batch, while the gun buttons are direct
// children of the HUD. A depth ranks only siblings, so 99, 100 and 101 order these three against
// each other only when there is no batch.
constexpr int kGunButtonDepth = 100;
constexpr int kGunFrameDepth = 99;
constexpr int kSelectionDepth = 101;
constexpr int kBannerDepth = 99;
constexpr int kGemFlightDepth = 99;
constexpr int kHintDepth = 2;
// The highest index, not a count: a new chapter starts at level 0, so a chapter runs from 0 to 7.
constexpr int kLastLevel = 7;
constexpr int kLastChapter = 5;
// The use-the-machine-gun lesson; its pointer carries the lesson's number as tag.
constexpr int kGunLesson = 110;

// The first hero's health frame differs from the second's.
bool firstHeroInUse() {
    return UISetLayerb::shared()->m_nFirstHeroState == 2;
}

// Null when the label cannot be created. Callers test for that before placing it, and the counter
// members may hold the null.
UILoadingi* digits(const char* atlas, int width, int height) {
    UILoadingi* label = UILoadingi::create("0", atlas, width, height, '0');
    if (label) label->setZoomInOnNumberChange(true);
    return label;
}

// A sender that is null or not a DiTranslation fails the cast and is left alone, so handlers can
// pass on whatever they were given.
void closeAfter(engine::Ref* sender) {
    if (auto* dialog = dynamic_cast<DiTranslation*>(sender)) dialog->fadeOutAndRemove(0.1f);
}

// Does nothing when no stage is current.
void leaveBattle() {
    if (StageScene* stage = StageScene::stageScene) stage->doSmtFromGameToUI();
}

}  // namespace

// Indexing the array with a runtime slot needs it to have storage. Before C++17 this definition
// provides it; from C++17 on it is a permitted redeclaration.
constexpr float HudLayer::kGunSlotX[4];

// A batch draws its children from one texture, so only frames of the batch's own sheet belong
// here. A missing frame is logged and gives null, which callers must expect.
engine::Sprite* HudLayer::placeInBatch(const char* frame, const engine::Vec2& at, int depth) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) {
        engine::logWarn(kTag, std::string("missing frame ") + frame);
        return nullptr;
    }
    s->setPosition(at);
    engine::Node* parent = m_pGameUIBatch ? static_cast<engine::Node*>(m_pGameUIBatch) : this;
    parent->addChild(s, depth);
    return s;
}

// The depth here ranks against the HUD's own children, such as buttons, labels and dialogs, not
// against pictures inside the batch.
engine::Sprite* HudLayer::placeOnHud(const char* frame, const engine::Vec2& at, int depth) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) {
        engine::logWarn(kTag, std::string("missing frame ") + frame);
        return nullptr;
    }
    s->setPosition(at);
    addChild(s, depth);
    return s;
}

// ---- layout ---------------------------------------------------------------------------------------
void HudLayer::buildTopRow() {
    const float h = m_tWinSize.height;
    // Returns the button so that the caller can go on decorating it, as the coin magnet does; null
    // means nothing was added.
    auto button = [this](const char* frame, const engine::Vec2& at, engine::SelMenuHandler handler) {
        SpriteButton* b = SpriteButton::createWithFrameName(frame);
        if (!b) return b;
        b->setZoomInOnHighlight(true);
        b->setPosition(at);
        b->setPressedUpHandler(this, handler);
        addChild(b, 1);
        return b;
    };
    button("n_zanting.png", {771.0f, h - 33.0f}, ENGINE_MENU_SELECTOR(HudLayer::onPauseGamePressed));
    button("an_gouwuche02.png", {711.0f, h - 30.0f}, ENGINE_MENU_SELECTOR(HudLayer::onStorePressed));
    // Owners of the coin magnet leave here, so any button meant for everybody has to be built
    // above this line.
    if (UISetLayerb::shared()->m_bHasXijin) return;
    SpriteButton* magnet =
        button("an_zdxj.png", {769.0f, h - 86.5f}, ENGINE_MENU_SELECTOR(HudLayer::onXiJinPressedCallBack));
    if (!magnet) return;
    // No member keeps this button; the tag is the way to find it again among the HUD's children.
    magnet->setTag(kCoinMagnetTag);
    if (engine::Sprite* overlay = engine::Sprite::createWithSpriteFrameName("an_zdxj02.png")) {
        const engine::Size size = magnet->getContentSize();
        // A child is placed from its parent's lower left corner, so half the size is the centre.
        overlay->setPosition(size.width / 2.0f, size.height / 2.0f);
        magnet->addChild(overlay);
        // One blink takes 0.8 seconds, 0.3 in and 0.5 out, over the button's steady picture.
        overlay->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.3f), engine::FadeOut::create(0.5f))));
    }
}

void HudLayer::initUI() {
    if (engine::Sprite* prompt = placeOnHud("zi_djpmjx.png", {400.0f, 200.0f}, 0)) {
        prompt->setVisible(false);
        // The setter stores a bare pointer, so the HUD's child list is what keeps the sprite
        // alive. Hide the prompt rather than remove it, or the pointer dangles.
        setTouchScreenToContinue(prompt);
    }
    buildStreak();

    engine::Sprite* frame = placeInBatch(firstHeroInUse() ? "n_aocao_02.png" : "n_aocao.png", {94.0f, 446.5f}, 2);
    // This member holds the frame around the health bar; the part that shrinks is the fill below.
    setm_pHP_red(frame);
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("n_aocao02.png");
    if (!fill) {
        // The hero's health display still narrows something.
        engine::logWarn(kTag, "missing frame n_aocao02.png");
        fill = engine::Sprite::create();
    }
    if (fill) {
        // Anchored at its left edge, the fill keeps its left end at x 66.2 and gives way on the
        // right as it is narrowed.
        fill->setAnchorPoint({0.0f, 0.5f});
        fill->setPosition(66.2f, 455.6f);
        (m_pGameUIBatch ? static_cast<engine::Node*>(m_pGameUIBatch) : this)->addChild(fill, 3);
        setm_pHP_green(fill);
        // Measured while the fill is still whole, so this is the width of a full bar.
        m_fGreenRectWidth = fill->getContentSize().width;
    }

    engine::Array* icons = engine::Array::createWithCapacity(3);
    for (const float x : {34.5f, 69.5f, 104.5f}) {
        engine::Sprite* icon = placeInBatch("n_shoubing_L.png", {x, 395.5f}, -1);
        // A missing icon is skipped without leaving a gap, so the array can hold fewer than three
        // and an index need not match a position.
        if (!icon) continue;
        icon->setVisible(false);
        // The pulse between 1.05 and 0.95 is started while the icon is still hidden.
        icon->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.9f, 1.05f), engine::ScaleTo::create(0.9f, 0.95f))));
        if (icons) icons->addObject(icon);
    }
    setm_pAutoSkillIcons(icons);

    placeInBatch("icon_jinbi.png", {505.0f, 459.0f}, -1);
    placeOnHud("icon_zhuanshi.png", {627.0f, 460.5f}, -1);
    setm_pNBCurCoinsNum(digits("pic/zi_11x16_hong.png", 11, 16));
    setm_pNBCurZuanNum(digits("pic/zi_11x16_lan.png", 11, 16));
    if (m_pNBCurCoinsNum) {
        // The left anchor makes a longer number grow to the right, away from the coin icon. The
        // gem counter does the same.
        m_pNBCurCoinsNum->setAnchorPoint({0.0f, 0.5f});
        m_pNBCurCoinsNum->setPosition(528.0f, 457.0f);
        addChild(m_pNBCurCoinsNum, 1);
    }
    if (m_pNBCurZuanNum) {
        m_pNBCurZuanNum->setAnchorPoint({0.0f, 0.5f});
        m_pNBCurZuanNum->setPosition(649.0f, 458.5f);
        addChild(m_pNBCurZuanNum, 1);
    }

    buildSticks();

    if (SkillButton* bomb = SkillButton::createSkillButton(0.0f, "icon_hzjn02.png", "icon_hzjn.png", "icon_hzjn.png",
                                                           kSkillButtonBomb)) {
        bomb->setPosition(756.0f, 189.0f);
        addChild(bomb);
    }
    if (SkillButton* freeze = SkillButton::createSkillButton(0.0f, "icon_bdjn02.png", "icon_bdjn.png",
                                                             "icon_bdjn.png", kSkillButtonFreeze)) {
        freeze->setPosition(756.0f, 264.0f);
        addChild(freeze);
    }
    // Each count is a separate HUD child 15 right of and 15 below its button's centre: the freeze
    // button at (756, 264) puts its count at (771, 249). Moving a button means moving its count
    // too.
    m_pFreezeCount = digits("pic/zi_LV_11x19.png", 11, 19);
    if (m_pFreezeCount) {
        m_pFreezeCount->setPosition(771.0f, 249.0f);
        addChild(m_pFreezeCount, 1);
    }
    m_pBombCount = digits("pic/zi_LV_11x19.png", 11, 19);
    if (m_pBombCount) {
        m_pBombCount->setPosition(771.0f, 174.0f);
        addChild(m_pBombCount, 1);
    }

    placeInBatch("n_zidanj.png", {638.0f, 68.5f}, -1);
    if (engine::Sprite* gauge = engine::Sprite::createWithSpriteFrameName("n_zidanj014.png")) {
        // The height is read while the gauge is full. With the anchor at the bottom, subtracting
        // half of it centres the full gauge on y 69: a height of 40 would span 49 to 89, and a
        // shortened gauge would still stand on 49.
        m_fAndBulletProgressSpriteHeight = gauge->getContentSize().height;
        gauge->setAnchorPoint({0.5f, 0.0f});
        gauge->setPosition(656.5f, 69.0f - m_fAndBulletProgressSpriteHeight / 2.0f);
        (m_pGameUIBatch ? static_cast<engine::Node*>(m_pGameUIBatch) : this)->addChild(gauge, 0);
        setm_pAndBulletProgressSprite(gauge);
    } else {
        engine::logWarn(kTag, "missing frame n_zidanj014.png");
    }
    if (SpriteButton* ammo = SpriteButton::createWithFrameName("n_zidanj02.png")) {
        ammo->setZoomInOnHighlight(true);
        // A wider area than the picture: the button is small and sits by the fire stick.
        const engine::Size size = ammo->getContentSize();
        // The face moves to half the enlarged size, 1.3 / 2 = 0.65 and 1.5 / 2 = 0.75, and so
        // stays centred: a 40 by 20 picture gets a 52 by 30 area with its face at (26, 15). Change
        // a factor and its half together.
        ammo->setContentSize(engine::Size{size.width * 1.3f, size.height * 1.5f});
        if (engine::Sprite* face = ammo->getFace()) face->setPosition(size.width * 0.65f, size.height * 0.75f);
        ammo->setPosition(622.0f, 44.5f);
        ammo->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(HudLayer::onAndBulletBtnPressed));
        addChild(ammo, 0);
    }

    buildGunSlots();

    for (const engine::Vec2& at : {engine::Vec2{596.0f, 12.0f}, engine::Vec2{632.0f, 12.0f}}) {
        UILoadingi* label = digits("pic/zi_11x16.png", 11, 16);
        if (!label) continue;
        label->setPosition(at);
        label->setValue(300, true);
        addChild(label, 1);
        // The position tells the two labels apart: x 596 is the left one, for the bullets
        // remaining, and x 632 the right one, for the total. Moving either across 600 would swap
        // their roles.
        if (at.x < 600.0f) {
            setm_pNBCurBulletResidue(label);
        } else {
            setm_pNBCurBulletAll(label);
        }
    }
    placeInBatch("shuzi_xiegang.png", {615.0f, 11.5f}, 0);
    // Has to follow the creation of the labels: refreshCounters skips null ones, so an earlier
    // call would leave them at 0.
    refreshCounters();
}

void HudLayer::buildGunSlots() {
    // Starts on slot 0 whichever gun is current; setGunZheDangPos moves it afterwards.
    m_pSelectionFrame = placeInBatch("aocao_zhuangbei03.png", {kGunSlotX[0], kGunSlotY}, kSelectionDepth);
    std::map<int, int>& slots = UISetLayerb::shared()->m_mEquipGuns;
    // Listed in slot order, since the loop picks the handler by slot number.
    const engine::SelMenuHandler handlers[4] = {
        ENGINE_MENU_SELECTOR(HudLayer::onm_pFirstGunPressed), ENGINE_MENU_SELECTOR(HudLayer::onm_pSecondGunPressed),
        ENGINE_MENU_SELECTOR(HudLayer::onm_pThirdGunPressed), ENGINE_MENU_SELECTOR(HudLayer::onm_pFourGunPressed)};
    for (int n = 0; n < 4; ++n) {
        // Looked up with find because operator[] would insert an entry, gun 0, for a slot that is
        // missing, and gun 0 is a real pistol.
        const auto found = slots.find(n);
        SpriteButton* button = giveGunBtnSprite(found == slots.end() ? UISetLayerb::kNoGun : found->second);
        if (button) {
            button->setZoomInOnHighlight(true);
            button->setPosition(kGunSlotX[n], kGunSlotY);
            button->setPressedUpHandler(this, handlers[n]);
            addChild(button, kGunButtonDepth);
        }
        // The setter runs even when the button is null, so gunButton returns null for that slot
        // and its users must allow for it.
        switch (n) {
            case 0: setm_pFirstGun(button); break;
            case 1: setm_pSecondGun(button); break;
            case 2: setm_pThirdGun(button); break;
            default: setm_pFourGun(button); break;
        }
        placeInBatch(kEmptySlotFrame, {kGunSlotX[n], kGunSlotY}, kGunFrameDepth);
    }
}

// Each label is tested on its own, so a call before initUI, or after one label failed, updates
// just those that exist.
void HudLayer::refreshCounters() {
    const UISetLayerb* state = UISetLayerb::shared();
    if (m_pNBCurCoinsNum) m_pNBCurCoinsNum->setValue(state->getCoinsValue(), true);
    if (m_pNBCurZuanNum) m_pNBCurZuanNum->setValue(state->getGemsValue(), true);
    if (m_pBombCount) m_pBombCount->setValue(state->m_nBombNum, true);
    if (m_pFreezeCount) m_pFreezeCount->setValue(state->m_nFrozenNum, true);
}

// ---- gun pictures and the selection frame ------------------------------------------------------------
std::string HudLayer::getBtnAsGunType(int32_t gun) {
    static const char* const kFamilies[4] = {"shouqiangxiao", "jiqiangx", "sandanx", "jujix"};
    // The families take turns: 0 pistol, 1 machine gun, 2 shotgun, 3 sniper rifle, 4 pistol level 2 ...
    if (gun >= 0 && gun <= 15) return std::string(kFamilies[gun % 4]) + std::to_string(gun / 4 + 1) + ".png";
    // Guns 16 and 17 stand outside the families and have one picture each, without a level digit.
    if (gun == 16) return "jiatlx.png";
    if (gun == 17) return "rpgx.png";
    return {};
}

SpriteButton* HudLayer::giveGunBtnSprite(int32_t gun) {
    const std::string frame = getBtnAsGunType(gun);
    return SpriteButton::createWithFrameName(frame.empty() ? kEmptySlotFrame : frame);
}

void HudLayer::giveGunBtnSprite(SpriteButton* button, int32_t gun) {
    const std::string frame = getBtnAsGunType(gun);
    if (!button || frame.empty()) return;
    // The lookup searches only frames already in the cache; when the frame is not there, the
    // button keeps its old picture and a warning is logged.
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
        button->setNormalFrame(f);
    } else {
        engine::logWarn(kTag, "missing frame " + frame);
    }
}

void HudLayer::setGunZheDangPos(int32_t slot) {
    // Only the four loadout slots have a place on screen. For the picked-up guns in slots 4 and 5
    // the frame stays where it was.
    if (slot < 0 || slot > 3 || !m_pSelectionFrame) return;
    m_pSelectionFrame->runAction(engine::MoveTo::create(0.1f, engine::Vec2{kGunSlotX[slot], kGunSlotY}));
}

void HudLayer::onm_pFirstGunPressed(engine::Ref* /*sender*/) {
    onGunSlotPressed(0);
}
void HudLayer::onm_pSecondGunPressed(engine::Ref* /*sender*/) {
    onGunSlotPressed(1);
}
void HudLayer::onm_pThirdGunPressed(engine::Ref* /*sender*/) {
    onGunSlotPressed(2);
}
void HudLayer::onm_pFourGunPressed(engine::Ref* /*sender*/) {
    onGunSlotPressed(3);
}

SpriteButton* HudLayer::gunButton(int32_t slot) const {
    switch (slot) {
        case 0: return m_pFirstGun;
        case 1: return m_pSecondGun;
        case 2: return m_pThirdGun;
        case 3: return m_pFourGun;
        default: return nullptr;
    }
}

void HudLayer::onGunSlotPressed(int32_t slot) {
    StageScene* stage = StageScene::stageScene;
    const int32_t gameState = stage ? stage->getm_nGameState() : kGameStateNotStarted;
    // This comes before the replacement below, so during the bomb lesson a press on slot 1 neither
    // switches guns nor places a bought one.
    if (slot == 1 && gameState == kGameStateTeachingBombKill) return;
    // Runs before the slot is looked up, so one press both places and selects the gun: with gun 6
    // pending and slot 2 empty, the map gets 2 -> 6, the lookup finds 6, and slot 2 becomes
    // current.
    if (m_bNextPressGunIsReplace) replaceAGun(slot);
    UISetLayerb* state = UISetLayerb::shared();
    if (slot == 1 && gameState == kGameStateTeachingUseJiQiang && !state->isThisTeachingComplete(kGunLesson)) {
        // The first press on slot 1 ends the lesson: the pointer goes, the battle returns to its
        // running state, and the lesson is recorded so that this branch is not taken again.
        removeChildByTag(kGunLesson, true);
        // The stage is not null here: without one, gameState is kGameStateNotStarted and the
        // branch is not entered.
        stage->setm_nGameState(kGameStateRunning);
        state->doCompleteTeachingType(kGunLesson);
    }
    const auto found = state->m_mEquipGuns.find(slot);
    const int32_t gun = found == state->m_mEquipGuns.end() ? UISetLayerb::kNoGun : found->second;
    // An empty slot ends the press here, with the current gun and the selection frame unchanged.
    if (gun < 0 || gun > 17) return;
    // Slot and type describe one choice and are written together. changeGun receives only the
    // slot, so the type is stored before it runs.
    state->m_nCurGunSlot = slot;
    state->m_nCurGunType = gun;
    changeGun(slot);
    setGunZheDangPos(slot);
}

void HudLayer::replaceAGun(int32_t slot) {
    UISetLayerb* state = UISetLayerb::shared();
    // Overwrites the gun the slot held, or creates the entry if the slot was empty. The attributes
    // are worked out afterwards, from the updated map.
    state->m_mEquipGuns[slot] = m_eWillReplaceGunType;
    state->paddingGunAttribute();
    giveGunBtnSprite(gunButton(slot), m_eWillReplaceGunType);
    if (BuyGunGiftReplaceGun* prompt = state->getm_pBuyGunGiftReplaceGun()) {
        // Cleared before the node is removed, so the state does not keep a pointer to a prompt
        // that is gone.
        state->setm_pBuyGunGiftReplaceGun(nullptr);
        prompt->removeFromParentAndCleanup(true);
    }
    // Works on the parent because the HUD is one child of the battle scene, beside the battle
    // layer.
    if (getParent()) Tools::resumeAllChildren(getParent());
    // One purchase fills one slot; left set, the flag would make the next press overwrite another
    // slot with the same gun.
    m_bNextPressGunIsReplace = false;
    GameRecord::SaveGameProgress();
}

// ---- top row --------------------------------------------------------------------------------------
bool HudLayer::topRowRefused() {
    const StageScene* stage = StageScene::stageScene;
    const int32_t state = stage ? stage->getm_nGameState() : kGameStateNotStarted;
    // A range test over the enumerators, so it depends on their order: a state inserted between
    // these two is refused as well.
    return state >= kGameStateTeaching && state <= kGameStateTeachingBombKill;
}

void HudLayer::onPauseGamePressed(engine::Ref* /*sender*/) {
    if (topRowRefused()) return;
    MusicHelper::shared()->playEffect(kClick);
    // The battle is paused before the dialog exists, so the dialog is not among the nodes being
    // stopped.
    if (getParent()) Tools::pauseAllChildren(getParent());
    if (UIPause* pause = UIPause::create()) addChild(pause, kDialogDepth);
}

void HudLayer::onStorePressed(engine::Ref* /*sender*/) {
    if (topRowRefused()) return;
    // Unlike the pause button, this handler does not pause the scene's children; it sets the
    // enemy-stop flag, which stays set until resumeSp01Move clears it.
    pauseSp01Move();
    ScreenSeams::openShopDialog(this, kDialogDepth);
}

void HudLayer::onXiJinPressedCallBack(engine::Ref* /*sender*/) {
    if (topRowRefused()) return;
    pauseSp01Move();
    if (towcoms* offer = towcoms::create(kCoinMagnetOfferKind, this)) addChild(offer, kOfferDepth);
}

void HudLayer::onExitGameYes(engine::Ref* sender) {
    MusicHelper::shared()->playEffect(kClick);
    // leaveBattle reaches the stage through StageScene::stageScene, so it goes ahead of the
    // request for another screen, which may take the stage away.
    leaveBattle();
    UISetLayerb::shared()->replaceToLittleLevelUI();
    closeAfter(sender);
}

void HudLayer::onExitGameNo(engine::Ref* sender) {
    MusicHelper::shared()->playEffect(kClick);
    // Undoes the pause made by onPauseGamePressed; closing the dialog alone would leave the battle
    // standing still.
    if (getParent()) Tools::resumeAllChildren(getParent());
    closeAfter(sender);
}

void HudLayer::pauseSp01Move() {
    UISetLayerb::shared()->setStopSp01Move(true);
    // The flag above is set even when the prompt is missing, so the enemies stop either way.
    if (TouchScreenToContinue) TouchScreenToContinue->setVisible(true);
}

// ---- notices --------------------------------------------------------------------------------------
void HudLayer::showManySSCome() {
    // Counted before anything can fail, so the number tells how often the banner was asked for,
    // even if its picture is missing.
    ++m_nWaveBannerShown;
    const StageScene* stage = StageScene::stageScene;
    // Without a stage or its Sp01Boss the banner shows wave 0.
    const int32_t wave = stage && stage->getm_pSp01Boss() ? stage->getm_pSp01Boss()->getm_nXianShiWaveNum() : 0;
    engine::logf(engine::LogLevel::Info, kTag, "wave banner: %d", wave);
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("zi_boshutishi.png");
    if (!banner) {
        engine::logWarn(kTag, "missing frame zi_boshutishi.png");
        return;
    }
    if (UILoadingi* number = UILoadingi::create("0", "pic/shuzi_boshutishi_52x56.png", 52, 56, '0')) {
        number->setZoomInOnNumberChange(true);
        number->setValue(wave, true);
        number->setPosition(65.0f, 0.0f);
        // As a child of the banner the number slides with it and goes when it is removed.
        banner->addChild(number);
    }
    banner->setPosition(900.0f, 240.0f);
    addChild(banner, kBannerDepth);
    // Slides in from the right, rests at x 400 for two seconds, leaves to the left and removes
    // itself, 0.3 + 2.0 + 0.2 = 2.5 seconds in all.
    banner->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.3f, engine::Vec2{400.0f, 240.0f}), engine::DelayTime::create(2.0f),
        engine::MoveTo::create(0.2f, engine::Vec2{-100.0f, 240.0f}), engine::RemoveSelf::create()));
}

void HudLayer::showDropGoodsTishi() {
    engine::Sprite* hint = placeOnHud("zi_wuzi.png", {966.5f, 430.0f}, kHintDepth);
    if (!hint) return;
    // The ease wraps the move alone: wrapped around a sequence its overshoot is lost.
    hint->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.4f, engine::Vec2{384.0f, 430.0f})));
    // A second action running beside the slide, not after it: the 5.5 seconds include the 0.4 of
    // movement, so the hint rests for about 5.1.
    hint->runAction(engine::Sequence::create(engine::DelayTime::create(5.5f), engine::RemoveSelf::create()));
}

void HudLayer::showHasGotAZuanShi(const engine::Vec2& mapPoint) {
    const StageScene* stage = StageScene::stageScene;
    const IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("iconL_zuanshi.png");
    if (!gem) {
        engine::logWarn(kTag, "missing frame iconL_zuanshi.png");
        return;
    }
    gem->setScale(0.25f);
    // The point is in map coordinates and the gem is a HUD child, so it is converted to the
    // screen; without a map it is used as it is.
    gem->setPosition(map ? map->getScreenPosFromMapPos(mapPoint) : mapPoint);
    addChild(gem, kGemFlightDepth);
    const engine::Vec2 centre{m_tWinSize.width / 2.0f, m_tWinSize.height / 2.0f};
    const engine::Vec2 corner{35.0f, m_tWinSize.height - 25.0f};
    // A spawn lasts as long as its longest member. The gem takes 0.5 seconds to the centre, where
    // the sound plays, then 1.0 there, growing for the first half and holding for the second, then
    // 0.8 to the upper left corner: 2.3 in all.
    gem->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseExponentialIn::create(engine::MoveTo::create(0.5f, centre)),
                              engine::ScaleTo::create(0.5f, 0.55f)),
        engine::CallFunc::create([] { MusicHelper::shared()->playEffect("raw/zuanshi.mp3"); }),
        engine::Spawn::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.5f, 1.0f)),
        engine::Spawn::create(engine::EaseExponentialIn::create(engine::MoveTo::create(0.8f, corner)),
                              engine::ScaleTo::create(0.8f, 0.22f)),
        engine::RemoveSelf::create()));
}

// ---- end of battle --------------------------------------------------------------------------------
void HudLayer::showGamewinDialog() {
    AdmobChartboost::shared()->showInterstitialAdmob();
    GeneralDialog* win = GeneralDialog::create();
    if (win) {
        const StageScene* stage = StageScene::stageScene;
        const Hero* hero = stage ? stage->getm_pHero() : nullptr;
        // The win dialog's retry shares the failed dialog's handler, so a change there affects
        // both dialogs.
        win->initGameWinDialog(this, ENGINE_MENU_SELECTOR(HudLayer::onGameFailedDialogChongShiPressed),
                               ENGINE_MENU_SELECTOR(HudLayer::onGameWinDialogNextLevelPressed),
                               hero ? hero->getm_nHasGetHurtNum() : 0);
        addChild(win, kWinDialogDepth);
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Cycles through 1, 2, 0, so the offer comes with every third win: a missing key counts as 0,
    // two wins store 1 and 2, and the third gives 3 % 3 = 0. Being kept in UserDefault, the count
    // outlasts this HUD.
    const int count = (store->getIntegerForKey(kRateCountKey, 0) + 1) % 3;
    store->setIntegerForKey(kRateCountKey, count);
    if (count == 0) {
        if (towcoms* rate = towcoms::create(kRateOfferKind, this)) addChild(rate, kOfferDepth);
    }
}

void HudLayer::showGameFailedDialog() {
    AdmobChartboost::shared()->showInterstitialAdmob();
    if (GameFailedLayer* failed = GameFailedLayer::create()) addChild(failed, kDialogDepth, kFailedDialogTag);
    // Depth 2000 puts the offer above the failed dialog at 100, so it is seen first.
    if (towcoms* video = towcoms::create(kVideoOfferKind, this)) addChild(video, kOfferDepth);
}

void HudLayer::onGameFailedDialogChongShiPressed(engine::Ref* sender) {
    // Neither level index is touched on this path, so the selection stays on the level just
    // played.
    leaveBattle();
    closeAfter(sender);
    UISetLayerb::shared()->replaceToLoading();
}

void HudLayer::onGameWinDialogNextLevelPressed(engine::Ref* /*sender*/) {
    UISetLayerb* state = UISetLayerb::shared();
    // Level 3 becomes 4, and level 7 of chapter 2 becomes level 0 of chapter 3. At level 7 of
    // chapter 5 neither branch applies and the selection stays on the last level.
    if (state->m_nCurLittleLevel != kLastLevel) {
        ++state->m_nCurLittleLevel;
    } else if (state->m_nCurBigLevel != kLastChapter) {
        ++state->m_nCurBigLevel;
        state->m_nCurLittleLevel = 0;
    }
    leaveBattle();
    state->replaceToUIStore();
}
