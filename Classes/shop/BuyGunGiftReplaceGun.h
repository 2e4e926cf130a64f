#pragma once
// The notice a weapon gift pack granted in a running battle shows over the HUD: the new gun, and
// only the HUD's four gun-slot buttons still pressable; the next slot pressed takes the new gun.
// The grant table registers it in the game state; the HUD's replacement removes it.
#include <cstdint>

#include "ui/DiTranslation.h"

class BuyGunGiftReplaceGun : public DiTranslation {
public:
    // The gun picture of a shop index the notice is made for; null for any other index.
    static const char* gunPictureOf(int32_t shopIndex);

    // Null for a shop index without a gun picture, or when the dialog cannot be set up.
    static BuyGunGiftReplaceGun* create(int32_t shopIndex);

    virtual bool init(int32_t shopIndex);

    int32_t getShopIndex() const { return m_nShopIndex; }

protected:
    BuyGunGiftReplaceGun() = default;

private:
    using DiTranslation::init;

    int32_t m_nShopIndex = 0;
};
