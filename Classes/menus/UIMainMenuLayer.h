#pragma once
// The title screen: the title and the start plate come in with a short animation, then the
// settings, shop and rate buttons appear. Leads on to the chapter screen (or straight into the
// first battle on a first play), opens the settings, shop and account dialogs, the rating and
// store pages, confirms quitting, pays the daily bonus when due and runs the cloud upload tick.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
class Touch;
}  // namespace engine
class SpriteButton;

class UIMainMenuLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -127;
    static constexpr int kReadingLabelTag = 1122;
    static constexpr int kDialogDepth = 100;

    ENGINE_CREATE_FUNC(UIMainMenuLayer)
    ~UIMainMenuLayer() override;

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // Press-up handlers.
    void onStartGamePressed(engine::Ref* sender);
    void menuCloseCallback(engine::Ref* sender);
    void setGamePressed(engine::Ref* sender);
    void onStorePressed(engine::Ref* sender);
    void ratemePressed(engine::Ref* sender);
    void onMoreGamePressedCallBack(engine::Ref* sender);
    void SignupPressed(engine::Ref* sender);
    // The quit confirmation's handlers.
    void onExitGameYes(engine::Ref* sender);
    void onExitGameNo(engine::Ref* sender);

    // Action callbacks: the title has landed; the start plate has arrived.
    void biaotiActionCallBack();
    void playBgDoneCallBack();

    // For tests and the host.
    SpriteButton* getStartButton() const { return m_pStartButton; }
    engine::Sprite* getStartPlate() const { return m_pStartPlate; }
    SpriteButton* getAccountButton() const { return m_pAccountButton; }
    SpriteButton* getSettingsButton() const { return m_pSettingsButton; }
    int32_t getOpenTime() const { return m_nOpenTime; }

protected:
    UIMainMenuLayer();

private:
    // A button from a frame of the menu sheets or from a picture file; null (logged) when the
    // picture is missing, and then the screen goes on without it.
    SpriteButton* addButton(bool fromFrame, const char* picture, const engine::Vec2& position, int depth,
                            engine::SelMenuHandler handler);

    engine::LabelTTF* m_pReadingLabel = nullptr;
    int32_t m_nOpenTime = 0;
    engine::Sprite* m_pStartPlate = nullptr;
    engine::Sprite* m_pDecoration = nullptr;
    SpriteButton* m_pStartButton = nullptr;
    SpriteButton* m_pAccountButton = nullptr;
    SpriteButton* m_pSettingsButton = nullptr;
    bool m_bPlateArrived = false;
};
