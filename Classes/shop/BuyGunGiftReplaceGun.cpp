#include "shop/BuyGunGiftReplaceGun.h"

#include <new>

#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "ui/SpriteButton.h"

BuyGunGiftReplaceGun* BuyGunGiftReplaceGun::create(int32_t shopIndex) {
    auto* notice = new (std::nothrow) BuyGunGiftReplaceGun();
    if (notice && notice->init(shopIndex)) {
        notice->autorelease();
        return notice;
    }
    delete notice;
    return nullptr;
}

bool BuyGunGiftReplaceGun::init(int32_t shopIndex) {
    if (!DiTranslation::init()) return false;
    m_nShopIndex = shopIndex;
    // The slot pressed next takes the gun, so those four buttons must still see the touch.
    const StageScene* stage = StageScene::stageScene;
    if (HudLayer* hud = stage ? stage->getm_pHud() : nullptr) {
        for (SpriteButton* button :
             {hud->getm_pFirstGun(), hud->getm_pSecondGun(), hud->getm_pThirdGun(), hud->getm_pFourGun()}) {
            if (button) addDelegate(button, nullptr);
        }
    }
    return true;
}
