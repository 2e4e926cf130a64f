#pragma once
// The store hub in the menus' test world: a new game (store tutorial done unless a test clears it),
// the hub shown as the router's store switch leaves it, and the save file read back.
#include <array>
#include <string>
#include <vector>

#include "battle/HelpShieldLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/system/Clock.h"
#include "game/menus/ScreenFixture.h"
#include "shop/EquipGunDialog.h"
#include "shop/SelectGunScrollView.h"
#include "shop/UIChoosePlayer.h"
#include "shop/UIStoreLayer.h"
#include "shop/WuQiLayer.h"
#include "shop/towcoms.h"
#include "state/GameRecord.h"

namespace shoptest {

class ShopWorldTest : public menutest::ScreenWorldTest {
protected:
    void SetUp() override {
        ScreenWorldTest::SetUp();
        // Class-wide choices outlive a strip and a list; every test starts from the first.
        EquipGunDialogScrollView::m_nCurSelectItem = 0;
        SelectGunScrollView::m_nCurSelectItemGunType = 0;
    }
    // The hub alone in a running scene, as the router leaves it once the fade is over.
    UIStoreLayer* showHub() {
        runScene(UIStoreLayer::scene());
        UIStoreLayer* hub = m_state->getm_pUIStoreLayer();
        EXPECT_NE(hub, nullptr);
        return hub;
    }
    WuQiLayer* weapons(UIStoreLayer* hub) const { return hub ? hub->getm_pWuqiLayer() : nullptr; }

    // The store tutorial from its first step on, or with the steps given already complete.
    void startStoreTutorial(const std::vector<int32_t>& complete = {}) {
        m_state->m_bStoreTeachingDone = false;
        m_state->m_vTeachingComplete = {111, 112, 110};
        for (int32_t step : complete) m_state->m_vTeachingComplete.push_back(step);
    }

    std::array<int, 4> loadout() const {
        return {m_state->getGunTypeOfID(0), m_state->getGunTypeOfID(1), m_state->getGunTypeOfID(2),
                m_state->getGunTypeOfID(3)};
    }
    void setLoadout(const std::array<int, 4>& guns) {
        for (int slot = 0; slot < 4; ++slot) m_state->m_mEquipGuns[slot] = guns[slot];
    }
    // The loadout as the save file holds it: the state's copy is scrambled first, then read back.
    std::array<int, 4> savedLoadout() {
        for (int slot = 0; slot < 4; ++slot) m_state->m_mEquipGuns[slot] = -7;
        GameRecord::LoadGameProgress();
        return loadout();
    }

    // A touch that moves from one point to another over the given seconds, one frame a step.
    void drag(float fromX, float fromY, float toX, float toY, double seconds, int steps = 4) {
        touchBegan(1, fromX, fromY);
        for (int i = 1; i <= steps; ++i) {
            engine::Clock::advance(seconds / steps);
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            touchMoved(1, fromX + (toX - fromX) * f, fromY + (toY - fromY) * f);
        }
        touchEnded(1, toX, toY);
    }

    template <class T>
    static std::vector<T*> childrenOf(engine::Node* parent) {
        std::vector<T*> found;
        if (!parent) return found;
        for (engine::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
};

}  // namespace shoptest
