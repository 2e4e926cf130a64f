#pragma once
// The boot screen: the cover picture on black, then one boot step per frame from the second frame:
// copy the packaged data file, create the game state and load or create the save, preload sounds,
// sign in. The main menu opens once the sign-in has succeeded or finally failed.
#include <cstdint>

#include "cloud/PlayfabHelper.h"
#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}

class UILoadingGameLayer : public engine::LayerColor, public PlayfabHelper::PlayfabSignListener {
public:
    ENGINE_CREATE_FUNC(UILoadingGameLayer)

    bool init() override;
    void update(float dt) override;

    bool OnLoginSuccess(bool accountChanged) override;
    void OnLoginFail(uint32_t errorCode) override;
    // Leaves the boot for the main menu (once, whichever result gets here first).
    void loadGame();

    int32_t getm_nStep() const { return m_nStep; }
    bool getm_bEmailAttempt() const { return m_bEmailAttempt; }
    bool getm_bFailureHandled() const { return m_bFailureHandled; }
    bool isGameLoaded() const { return m_bGameLoaded; }

    // Boot step 1: the save file is loaded, or a new game is written. A save that exists but cannot
    // be read is moved aside first, so nothing of the player's is overwritten.
    static void loadOrCreateSave();
    // Boot step 3: the remembered e-mail account when one is registered and its password is kept on
    // this device, else the device id.
    void signIn();

protected:
    UILoadingGameLayer() = default;

private:
    void runStep(int32_t step);

    int32_t m_nStep = -1;
    engine::Sprite* m_pCover = nullptr;
    bool m_bLoginRequested = false;  // step 3 has sent its request
    bool m_bEmailAttempt = false;    // a sign-in with the remembered e-mail account is outstanding
    bool m_bFailureHandled = false;  // a failed sign-in has already led to the main menu
    bool m_bGameLoaded = false;
};
