/*
 * Shows the contents and prices of one weapon pack and grants it when the buy button is pressed.
 * create takes a pack code, init checks it against the pack table and builds the pictures and
 * counters from that row, and the code is kept so that onBuyPressed can find the row again. Both
 * handlers share m_bActed, so whichever runs first shuts out the other while the dialog fades.
 * Both also resume the director before fading.
 */
#include "shop/BuyGunGiftDialog.h"

#include <array>
#include <new>

#include "app/GameScene.h"
#include "app/MusicHelper.h"
#include "battle/StageScene.h"
#include "engine/core/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "BuyGunGiftDialog";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kDigits = "pic/shuzi_17x25_huang.png";
constexpr int32_t kBattleSceneId = 6;
constexpr float kCloseSeconds = 0.1f;

// Row order follows the pack codes. Columns are those of Pack: the first row is shop index 1500
// with 5 gems and 2000 coins, old price 6, special price 3.
const std::array<BuyGunGiftDialog::Pack, BuyGunGiftDialog::kPackNum> kPacks = {{
    {1500, 5, 2000, "pai_wuqi01.png", 6, 3},
    {1600, 6, 3000, "pai_wuqi02.png", 8, 4},
    {1700, 8, 2000, "pai_wuqi03.png", 8, 4},
    {1800, 10, 5000, "pai_wuqi04.png", 12, 6},
    {1900, 15, 3000, "pai_wuqi05.png", 12, 6},
    {2000, 20, 5000, "pai_wuqi06.png", 18, 10},
}};

void addCounter(engine::Node* parent, int32_t value, const engine::Vec2& anchor, const engine::Vec2& position,
                int depth) {
    // "09" is only a starting string; setValue replaces it below.
    UILoadingi* counter = UILoadingi::create("09", kDigits, 17, 25, '0');
    if (!counter) return;
    counter->setAnchorPoint(anchor);
    counter->setPosition(position);
    counter->setValue(value, true);
    parent->addChild(counter, depth);
}

}  // namespace

const BuyGunGiftDialog::Pack* BuyGunGiftDialog::packOfCode(int32_t packCode) {
    // Code 48 gives i = 2, the row of shop index 1700. Codes 45 and 52 give -1 and 6, both outside
    // the table, and so null.
    const int32_t i = packCode - kFirstPackCode;
    return i >= 0 && i < kPackNum ? &kPacks[static_cast<size_t>(i)] : nullptr;
}

BuyGunGiftDialog* BuyGunGiftDialog::create(int32_t packCode) {
    auto* dialog = new (std::nothrow) BuyGunGiftDialog();
    if (dialog && dialog->init(packCode)) {
        // The caller gets an autoreleased dialog and must add it to a parent or retain it before
        // the pool drains.
        dialog->autorelease();
        return dialog;
    }
    // Reached before any autorelease, so deleting directly is right. After a failed allocation the
    // pointer is null and delete does nothing.
    delete dialog;
    return nullptr;
}

bool BuyGunGiftDialog::init(int32_t packCode) {
    // The code is checked before anything is built. A dialog handed out by create thus has a valid
    // code, which lets onBuyPressed use the row without a null check.
    const Pack* pack = packOfCode(packCode);
    if (!pack) {
        engine::logf(engine::LogLevel::Error, kTag, "no weapon pack of code %d", packCode);
        return false;
    }
    if (!DiTranslation::init()) return false;
    m_nPackCode = packCode;

    dialogpieces::addShade(this, 100, 900.0f, 600.0f, -2);
    dialogpieces::addPicture(this, kTag, "kuang_goumai.png", {383.5f, 238.0f}, -1);
    dialogpieces::addPicture(this, kTag, "pai_zuanshi021.png", {225.0f, 266.5f}, 0);
    dialogpieces::addPicture(this, kTag, pack->gunPicture, {383.0f, 279.0f}, 0);
    dialogpieces::addPicture(this, kTag, "pai_jinbi02.png", {545.0f, 265.5f}, 0);
    const engine::Vec2 topLeft{0.0f, 1.0f};
    addCounter(this, pack->gems, topLeft, {234.0f, 253.0f}, 1);
    addCounter(this, pack->coins, topLeft, {522.0f, 251.0f}, 1);
    addCounter(this, pack->oldPrice, {0.5f, 0.5f}, {445.5f, 195.0f}, 0);
    // Placed at the same point as the old price but one depth higher, so it is drawn across that
    // number.
    dialogpieces::addPicture(this, kTag, "X.png", {445.5f, 195.0f}, 1);
    addCounter(this, pack->specialPrice, topLeft, {468.0f, 208.0f}, 0);
    dialogpieces::addPicture(this, kTag, "zi_tejia.png", {381.0f, 195.0f}, 0);
    SpriteButton* buy = dialogpieces::addButton(this, kTag, "renwu_an_queding.png", {381.5f, 155.5f}, 3, this,
                                                ENGINE_MENU_SELECTOR(BuyGunGiftDialog::onBuyPressed), true);
    SpriteButton* back = dialogpieces::addButton(this, kTag, "zhuanpan_an_guanbi.png", {608.0f, 351.0f}, 3, this,
                                                 ENGINE_MENU_SELECTOR(BuyGunGiftDialog::onReturnPressed), true);
    for (SpriteButton* button : {buy, back})
        if (button) addDelegate(button, nullptr);
    dialogpieces::popIn(this);
    return true;
}

void BuyGunGiftDialog::onBuyPressed(engine::Ref*) {
    UISetLayerb* state = UISetLayerb::shared();
    // The grant re-arms the flag inside this call, so the flag alone cannot stop a second press
    // during the fade from granting the pack again.
    if (m_bActed || !state->getm_bStoreBtnEnable()) return;
    m_bActed = true;
    // The flag goes down before the grant, which raises it again. Lowering it after
    // iapResultSuccess would leave it down once the purchase is done.
    state->setm_bStoreBtnEnable(false);
    engine::Director::getInstance()->resume();
    MusicHelper::shared()->playEffect(kClick);
    state->iapResultSuccess(packOfCode(m_nPackCode)->shopIndex);
    fadeOutAndRemove(kCloseSeconds);
}

void BuyGunGiftDialog::onReturnPressed(engine::Ref*) {
    // Also ignores a close pressed after a buy, whose handler has already resumed the director and
    // started the fade.
    if (m_bActed) return;
    m_bActed = true;
    UISetLayerb* state = UISetLayerb::shared();
    state->setm_bStoreBtnEnable(true);
    engine::Director::getInstance()->resume();
    MusicHelper::shared()->playEffect(kClick);
    const StageScene* stage = StageScene::stageScene;
    // The scene id alone is not enough: the stage pointer may be null, and a battle in any state
    // but running is not resumed from here. The call gets the stage's parent, not the stage
    // itself.
    if (state->m_nSceneId == kBattleSceneId && stage && stage->getm_nGameState() == kGameStateRunning) {
        if (engine::Node* scene = stage->getParent()) Tools::resumeAllChildren(scene);
    }
    fadeOutAndRemove(kCloseSeconds);
}
