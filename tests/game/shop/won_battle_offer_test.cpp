// After a won battle the "next" button shows the offer page first; closing the page goes on to
// what "next" does: out of the battle into the store hub.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "shop/Libao.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace {

class WonBattleOfferTest : public battletest::StageTest {
protected:
    // The sample pack's own level.
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }
    std::vector<std::string> searchPaths() const override { return {}; }

    void press(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Vec2 at = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
        tap(at.x, at.y);
    }
};

TEST_F(WonBattleOfferTest, NextShowsTheOfferPageAndItsCloseGoesOnToTheStoreHub) {
    build();
    select(0, 1, 2);
    UISetLayerb::clearRouterBuiltScreens();
    stage->setm_nGameState(kGameStateRunning);
    stage->do_GameWin();
    auto* win = dynamic_cast<GeneralDialog*>(testsupport::findByClass(hud, "GeneralDialog"));
    ASSERT_NE(win, nullptr);
    tick(20);
    press(win->getRightButton());
    auto* page = dynamic_cast<Libao*>(testsupport::findByClass(win, "Libao"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getZOrder(), GeneralDialog::kOfferPageDepth);
    tick(20);
    EXPECT_EQ(state->m_nCurLittleLevel, 2) << "next waits for the page";
    EXPECT_TRUE(UISetLayerb::routerBuiltScreens().empty());

    press(page->getCloseButton());
    EXPECT_EQ(state->m_nCurLittleLevel, 3);
    tick(60);
    EXPECT_EQ(UISetLayerb::routerBuiltScreens(), std::vector<std::string>{"UIStoreLayer"});
    EXPECT_EQ(state->m_nSceneId, 4);
}

}  // namespace
