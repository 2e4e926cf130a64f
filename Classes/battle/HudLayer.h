#pragma once
// The battle's HUD: a child of the battle scene over the battle layer. Holds the stick delegate,
// the hero's green health bar and the battle's end hand-offs; sticks, buttons, gun slots and the
// win and defeat dialogs fill in here.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class SimpleDPadDelegate;

class HudLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(HudLayer)
    ~HudLayer() override;

    bool init() override;
    // The battle layer's U step.
    void update(float dt) override;

    virtual void setm_pDelegate(SimpleDPadDelegate* delegate) { m_pDelegate = delegate; }
    virtual SimpleDPadDelegate* getm_pDelegate() const { return m_pDelegate; }
    engine::Sprite* getm_pHP_green() const { return m_pHP_green; }

    // The wave banner at the start of every wave after the first.
    void showManySSCome();
    int32_t getWaveBannerCount() const { return m_nWaveBannerShown; }
    void showGamewinDialog();
    void showGameFailedDialog();
    // How often each end was handed over (the dialogs read the same moment).
    int32_t getWinShownCount() const { return m_nWinShown; }
    int32_t getFailedShownCount() const { return m_nFailedShown; }

protected:
    HudLayer() = default;

private:
    SimpleDPadDelegate* m_pDelegate = nullptr;
    engine::Sprite* m_pHP_green = nullptr;
    int32_t m_nWinShown = 0;
    int32_t m_nWaveBannerShown = 0;
    int32_t m_nFailedShown = 0;
};
