#pragma once
// The store hub on screen with the menu sheets and a new game, for the gun cards, the upgrade
// panel and the skills tab. Tests that pin prices write their own table entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/system/AudioEngine.h"
#include "game/menus/MenuFixture.h"
#include "shop/GunUpdateLayer.h"
#include "shop/SelectGunScrollView.h"
#include "shop/SkillUpdateView.h"
#include "shop/UIStoreLayer.h"
#include "shop/WuQiLayer.h"
#include "shop/towcoms.h"
#include "state/UISetLayerb.h"
#include "support/TestWorld.h"

namespace shoptest {

class StoreTabsTest : public menutest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        SelectGunScrollView::m_nCurSelectItemGunType = 0;
        m_state->m_bStoreTeachingDone = true;
        m_state->setCoinsValue(0);
        m_state->setGemsValue(0);
    }

    // A fresh world within one test, for tables of cases.
    void restart() {
        TearDown();
        SetUp();
    }

    // The hub as the router shows it; a frame or two lets its entry finish.
    UIStoreLayer* openHub() {
        runScene(UIStoreLayer::scene());
        tick(2);
        return m_state->getm_pUIStoreLayer();
    }
    UIStoreLayer* hub() const { return m_state->getm_pUIStoreLayer(); }
    WuQiLayer* weapons() const { return hub() ? hub()->getm_pWuqiLayer() : nullptr; }
    SelectGunScrollView* list() const { return weapons() ? weapons()->getslectGunView() : nullptr; }
    GunUpdateLayer* panel() const { return weapons() ? weapons()->getGunUpdateLayer() : nullptr; }
    SelectGunItem* card(int gun) const { return list() ? list()->cardOfGun(gun) : nullptr; }

    // Every gun through `last` unlocked; `bought` bought; nothing equipped unless asked.
    void setGuns(const std::vector<int>& unlocked, const std::vector<int>& bought,
                 const std::vector<int>& loadout = {22, 22, 22, 22}) {
        m_state->m_vUnClockGuns = std::vector<int32_t>(unlocked.begin(), unlocked.end());
        m_state->m_vBoughtGuns = std::vector<int32_t>(bought.begin(), bought.end());
        for (int slot = 0; slot < 4; ++slot) m_state->m_mEquipGuns[slot] = loadout[static_cast<size_t>(slot)];
    }
    void setGunPrice(int gun, int coins, int gems) {
        engine::ValueMap& dict = m_state->m_dWeaponTable[UISetLayerb::gunKeyOfType(gun)].asValueMap();
        dict.set("money", engine::Value(coins));
        dict.set("zuanshi", engine::Value(gems));
    }
    // One graded attribute: its maximum, and per grade g its price of the next grade and value.
    void setAttribute(int gun, const char* key, int gradeNum, const std::vector<int>& prices,
                      const std::vector<std::string>& values) {
        engine::ValueMap graded{{"gradeNum", engine::Value(gradeNum)}};
        for (size_t g = 0; g < values.size(); ++g) {
            engine::ValueMap grade{{"value", engine::Value(values[g])},
                                   {"xingxing", engine::Value(g < prices.size() ? prices[g] : 0)}};
            graded.set("grade_" + std::to_string(g), engine::Value(std::move(grade)));
        }
        m_state->m_dWeaponTable[UISetLayerb::gunKeyOfType(gun)].asValueMap().set(
            key, engine::Value(std::move(graded)));
    }
    void setSkill(int skill, int gradeNum, const std::vector<int>& coins, const std::vector<int>& gems,
                  const std::vector<std::string>& values) {
        engine::ValueVector c, g, v;
        for (int n : coins) c.emplace_back(n);
        for (int n : gems) g.emplace_back(n);
        for (const std::string& s : values) v.emplace_back(s);
        m_state->m_dSkillTable.set(
            "skill_" + std::to_string(skill),
            engine::Value(engine::ValueMap{{"gradeNum", engine::Value(gradeNum)},
                                           {"coins", engine::Value(std::move(c))},
                                           {"zuanshi", engine::Value(std::move(g))},
                                           {"curvalue", engine::Value(std::move(v))}}));
    }

    // The offers the hub holds, by kind, with their depths.
    std::vector<std::pair<int, int>> offers() const {
        std::vector<std::pair<int, int>> found;
        if (!hub()) return found;
        for (engine::Node* child : hub()->getChildren())
            if (auto* offer = dynamic_cast<towcoms*>(child))
                found.emplace_back(offer->getKind(), offer->getZOrder());
        return found;
    }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& p : engine::AudioEngine::getInstance()->playedEffectPaths()) n += p == path;
        return n;
    }
    // Taps a node's centre (world space).
    void tapAt(const engine::Node* node, float dx = 0.0f, float dy = 0.0f) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 at = centreOf(node);
        tap(at.x + dx, at.y + dy);
    }
};

}  // namespace shoptest
