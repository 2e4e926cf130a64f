#pragma once
// The notice a weapon gift pack granted in a running battle shows over the HUD: only the HUD's
// four gun-slot buttons stay pressable, and the next slot pressed takes the new gun. The grant
// table registers it in the game state; the HUD's replacement removes it.
// This form holds its shop index and hands the touches to the gun buttons; the notice's pictures
// fill in here.
#include <cstdint>

#include "ui/DiTranslation.h"

class BuyGunGiftReplaceGun : public DiTranslation {
public:
    // Null when the dialog cannot be set up.
    static BuyGunGiftReplaceGun* create(int32_t shopIndex);

    virtual bool init(int32_t shopIndex);

    int32_t getShopIndex() const { return m_nShopIndex; }

protected:
    BuyGunGiftReplaceGun() = default;

private:
    using DiTranslation::init;

    int32_t m_nShopIndex = 0;
};
