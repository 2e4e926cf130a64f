#pragma once
// The prompt a weapon gift pack bought in a battle shows: the next gun-slot press puts the new gun
// there. It registers itself in the game state while shown; the HUD's replacement removes it.
// This form shows nothing yet; the prompt's pictures fill in here.
#include "ui/DiTranslation.h"

class BuyGunGiftReplaceGun : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(BuyGunGiftReplaceGun)

protected:
    BuyGunGiftReplaceGun() = default;
};
