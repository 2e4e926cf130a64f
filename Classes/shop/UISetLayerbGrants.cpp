// The grant table: every completed store purchase and every weapon gift pack ends here.
#include <cstdint>

#include "app/GameScene.h"
#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/system/Log.h"
#include "shop/BuyGunGiftReplaceGun.h"
#include "shop/UINStoreDialog.h"
#include "state/GameRecord.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {

constexpr const char* kTag = "UISetLayerb";
constexpr int32_t kBattleSceneId = 6;
constexpr int kPromptDepth = 100;
// Slots of m_aWheelCounters. Slot 0 goes up on every call of iapResultSuccess, even for an unknown
// index, and slot 2 for gift packs alone, so a pack raises both.
constexpr int kPackWheelCounter = 2;
constexpr int kGrantWheelCounter = 0;

// One gift pack: the store index that buys it, the gems and coins it pays and the gun it gives. A
// row's place in the table is also its index in m_aWeaponPackStates, so the rows can't be
// reordered freely.
struct WeaponPack {
    int32_t shopIndex;
    int32_t gems;
    int32_t coins;
    int32_t gun;
};
// Pack i sells at 1500 + 100 i.
constexpr WeaponPack kWeaponPacks[UISetLayerb::kWeaponPackNum] = {
    {1500, 5, 2000, 2}, {1600, 6, 3000, 5}, {1700, 8, 2000, 7},
    {1800, 10, 5000, 9}, {1900, 15, 3000, 10}, {2000, 20, 5000, 13},
};

void save() {
    GameRecord::SaveGameProgress();
}

// The battle's scene, or null when no battle is alive.
engine::Node* battleScene() {
    // A stage that has no parent yet gives null as well, so callers need just one test.
    StageScene* stage = StageScene::stageScene;
    return stage ? stage->getParent() : nullptr;
}

}  // namespace

// Does the work common to all purchases, then the branch for the store index, then wakes the open
// shop. An index that matches neither a case nor a pack grants nothing, yet it still enables the
// store button, counts in slot 0 and is kept as the last index.
void UISetLayerb::iapResultSuccess(int32_t shopIndex) {
    m_bStoreBtnEnable = true;
    m_aWheelCounters[kGrantWheelCounter] += 1;
    engine::logf(engine::LogLevel::Info, kTag, "shopIndex = %d", shopIndex);
    m_nLastShopIndex = shopIndex;
    engine::logError(kTag, "===BUY BACK====");

    switch (shopIndex) {
        case 100:
            m_bPurchaseGranted = true;
            engine::logInfo(kTag, "PAYID_BUYJIATELIN");
            engine::logf(engine::LogLevel::Info, kTag, "黄金枪土豪大礼包 =%d", shopIndex);
            // The test covers the gun alone: the gems and coins below are paid even when the gun
            // is already owned.
            if (!isGunHasBuy(kGatling)) {
                m_vUnClockGuns.push_back(kGatling);
                m_vBoughtGuns.push_back(kGatling);
            }
            alterGemsNum(60);
            alterCoinsNum(36000, true);
            break;
        case 200:
            m_bPurchaseGranted = true;
            alterGemsNum(60);
            save();
            break;
        case 300:
            // Added again when already owned: the lists keep every copy.
            m_vBoughtGuns.push_back(kRocketLauncher);
            m_vUnClockGuns.push_back(kRocketLauncher);
            m_bPurchaseGranted = true;
            alterGemsNum(240);
            save();
            break;
        case 400:
            m_bPurchaseGranted = true;
            alterCoinsNum(36000, true);
            save();
            break;
        case 500:
            m_bPurchaseGranted = true;
            alterCoinsNum(160000, true);
            save();
            break;
        case 600:
            m_bPurchaseGranted = true;
            m_nChoujiangNum += 5;
            save();
            break;
        case 700:
            m_bPurchaseGranted = true;
            m_nFuhuoNum += 1;
            save();
            break;
        case 800: {
            engine::logf(engine::LogLevel::Info, kTag, "全屏吸金id =%d", shopIndex);
            m_bPurchaseGranted = true;
            m_bHasXijin = true;
            StageScene* stage = StageScene::stageScene;
            // Outside a battle the stage is null and so is the hud; the purchase then just sets
            // the flag and saves.
            if (HudLayer* hud = stage ? stage->getm_pHud() : nullptr)
                hud->removeChildByTag(HudLayer::kCoinMagnetTag, true);
            save();
            // The magnet offer held the enemies; the battle goes on.
            if (engine::Node* scene = battleScene()) Tools::resumeAllChildren(scene);
            break;
        }
        case 900:
            m_bPurchaseGranted = true;
            m_nBombNum += 2;
            save();
            break;
        case 1000:
            m_bPurchaseGranted = true;
            m_nFrozenNum += 2;
            save();
            break;
        case 1100:
            m_bPurchaseGranted = true;
            m_nChoujiangNum += 1;
            alterCoinsNum(1200, true);
            // The offer flags don't follow the order of the store indexes: 1100 marks slot 3, 1200
            // slot 1 and 1300 slot 2.
            m_aOfferFlags[3] = 1;
            save();
            break;
        case 1200:
            m_bPurchaseGranted = true;
            engine::logf(engine::LogLevel::Info, kTag, "劲爆大礼包 %d", shopIndex);
            alterGemsNum(60);
            m_aOfferFlags[1] = 1;
            alterCoinsNum(35000, true);
            break;
        case 1300: {
            constexpr int kPackGun = 8;
            m_bPurchaseGranted = true;
            engine::logf(engine::LogLevel::Info, kTag, "战火物资id =%d", shopIndex);
            // Each list is tested by itself, so a gun that is unlocked but not bought gains only
            // the entry it lacks.
            if (!isGunHasUnClock(kPackGun)) m_vUnClockGuns.push_back(kPackGun);
            if (!isGunHasBuy(kPackGun)) m_vBoughtGuns.push_back(kPackGun);
            m_nFuhuoNum += 1;
            m_nChoujiangNum += 10;
            m_aOfferFlags[2] = 1;
            save();
            break;
        }
        // The free claims' prizes.
        case 2001:
            m_bPurchaseGranted = true;
            m_nChoujiangNum += 6;
            save();
            break;
        case 2002:
            m_bPurchaseGranted = true;
            alterGemsNum(6);
            break;
        case 2003:
            m_bPurchaseGranted = true;
            alterCoinsNum(6000, true);
            break;
        default:
            // Packs are found by exact match: 1700 is pack 2 and gives 8 gems, 2000 coins and gun
            // 7, while 1650 matches no row and grants nothing.
            for (int pack = 0; pack < kWeaponPackNum; ++pack) {
                const WeaponPack& p = kWeaponPacks[pack];
                if (p.shopIndex != shopIndex) continue;
                alterGemsNum(p.gems);
                // Saved by the save below.
                alterCoinsNum(p.coins, false);
                // The shop dialog draws state 2 as bought, without a button, so the pack can't be
                // pressed there again.
                m_aWeaponPackStates[pack] = 2;
                m_vUnClockGuns.push_back(p.gun);
                m_vBoughtGuns.push_back(p.gun);
                updateGunAllAttribute(p.gun);
                save();
                // Comes after the save, so the grant is already recorded whether or not a prompt
                // can be shown.
                showGunGiftPrompt(shopIndex, p.gun);
                m_aWheelCounters[kPackWheelCounter] += 1;
                break;
            }
            break;
    }

    // Null when no shop is open. Otherwise this turns its refresh back on, in case it was switched
    // off, and the next update shows the new amounts.
    if (UINStoreDialog* shop = getUINStoreDialo()) shop->setUpdateNext(true);
}

// Offers the new gun in the middle of a fight. Every condition must hold: the battle scene is
// current, its stage and hud exist, the game is running and getStopSp01Move is false. Otherwise
// the gun simply stays in the lists.
void UISetLayerb::showGunGiftPrompt(int32_t shopIndex, int32_t gun) {
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    if (m_nSceneId != kBattleSceneId || !stage || !hud ||
        stage->getm_nGameState() != kGameStateRunning || getStopSp01Move())
        return;
    // A second pack bought while a prompt is up replaces that prompt. The pointer is cleared
    // first, so the state doesn't refer to an object that the removal may destroy.
    if (BuyGunGiftReplaceGun* old = getm_pBuyGunGiftReplaceGun()) {
        setm_pBuyGunGiftReplaceGun(nullptr);
        old->removeFromParentAndCleanup(true);
    }
    BuyGunGiftReplaceGun* prompt = BuyGunGiftReplaceGun::create(shopIndex);
    if (!prompt) return;
    setm_pBuyGunGiftReplaceGun(prompt);
    hud->addChild(prompt, kPromptDepth);
    // The hud is told about the replacement only once the prompt is in place; when create fails,
    // this call leaves both values alone.
    hud->setm_bNextPressGunIsReplace(true);
    hud->setm_eWillReplaceGunType(gun);
}
