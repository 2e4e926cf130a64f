/*
 * Shows a notice with the picture of a newly granted gun and leaves the HUD's gun buttons open to
 * touches. create passes the shop index to init, which looks up the picture first and gives up
 * before building anything if there is none. The code here only displays the notice; it neither
 * equips the gun nor removes the notice.
 */
#include "shop/BuyGunGiftReplaceGun.h"

#include <array>
#include <new>
#include <utility>

#include "battle/HudLayer.h"
#include "battle/StageScene.h"
#include "engine/system/Log.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "BuyGunGiftReplaceGun";

// Keys 1500 to 2000 are the shop indexes of the packs in BuyGunGiftDialog. An index without a row
// here gets no notice, because create returns null for it.
const std::array<std::pair<int32_t, const char*>, 7> kGunPictures = {{
    {100, "jiatlx.png"},
    {1500, "sandanx1.png"},
    {1600, "jiqiangx2.png"},
    {1700, "jujix2.png"},
    {1800, "jiqiangx3.png"},
    {1900, "sandanx3.png"},
    {2000, "jiqiangx4.png"},
}};

}  // namespace

const char* BuyGunGiftReplaceGun::gunPictureOf(int32_t shopIndex) {
    for (const auto& [index, picture] : kGunPictures)
        if (index == shopIndex) return picture;
    return nullptr;
}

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
    const char* gunPicture = gunPictureOf(shopIndex);
    if (!gunPicture) {
        engine::logf(engine::LogLevel::Error, kTag, "no gun notice for shop index %d", shopIndex);
        return false;
    }
    if (!DiTranslation::init()) return false;
    m_nShopIndex = shopIndex;
    dialogpieces::addPicture(this, kTag, "tishi_hdwq.png", {403.0f, 183.0f}, -1);
    dialogpieces::addPicture(this, kTag, gunPicture, {403.0f, 217.0f}, 0);
    // The slot pressed next takes the gun, so those four buttons must still see the touch.
    const StageScene* stage = StageScene::stageScene;
    // With no stage or no HUD the notice is still shown, just without any gun button registered.
    if (HudLayer* hud = stage ? stage->getm_pHud() : nullptr) {
        for (SpriteButton* button :
             {hud->getm_pFirstGun(), hud->getm_pSecondGun(), hud->getm_pThirdGun(), hud->getm_pFourGun()}) {
            if (button) addDelegate(button, nullptr);
        }
    }
    dialogpieces::popIn(this);
    return true;
}
