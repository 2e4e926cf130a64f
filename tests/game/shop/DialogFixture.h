#pragma once
// The shop's dialogs over a screen in the menus' test world: a layer in a running scene to open them on,
// the save file's bytes, the sound effects played, and the spin of the lucky wheel to its end.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/system/AudioEngine.h"
#include "game/menus/ScreenFixture.h"
#include "menus/ScreenSeams.h"
#include "shop/SlotMachinesLayer.h"
#include "shop/SlotMachinesLogic.h"
#include "state/GameRecord.h"

namespace shoptest {

class DialogWorldTest : public menutest::ScreenWorldTest {
protected:
    void SetUp() override {
        ScreenWorldTest::SetUp();
        m_screen = show<engine::Layer>();
    }

    // The wheel as the level screens open it, after its pop-in.
    SlotMachinesLayer* openWheel() {
        ScreenSeams::openWheelDialog(m_screen, 100);
        auto* wheel = dynamic_cast<SlotMachinesLayer*>(testsupport::findByClass(m_screen, "SlotMachinesLayer"));
        EXPECT_NE(wheel, nullptr);
        tick(20);
        return wheel;
    }
    SpriteButton* spinButton(engine::Node* wheel) { return buttonShowing(wheel, "zhuanpan_an_kaishi.png"); }
    SpriteButton* closeButton(engine::Node* wheel) { return buttonShowing(wheel, "zhuanpan_an_guanbi.png"); }
    // Ticks until the mover stops; false when it is still running after a minute.
    bool spinToEnd(SlotMachinesLayer* wheel) {
        return tickUntil([wheel] { return !wheel->getLogic()->getm_bRunning(); }, 3600);
    }
    static int played(const std::string& effect) {
        const auto& all = engine::AudioEngine::getInstance()->playedEffectPaths();
        return static_cast<int>(std::count(all.begin(), all.end(), effect));
    }
    static size_t playedCount() { return engine::AudioEngine::getInstance()->playedEffectPaths().size(); }
    bool savedNow() const { return saveBytes() == GameRecord::encode(*m_state); }

    engine::Layer* m_screen = nullptr;
};

}  // namespace shoptest
