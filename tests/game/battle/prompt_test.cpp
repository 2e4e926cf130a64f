#include <gtest/gtest.h>

#include "ActionSprite.h"
#include "BattleFixture.h"
#include "Sp01HurtFS.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"

namespace {

class PromptTest : public battletest::BattleTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }

    void SetUp() override {
        BattleTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        actor = ActionSprite::create();
        actor->setPosition(300.0f, 200.0f);
        scene->addChild(actor);
        runScene(scene);
    }

    int coinLossPrompts() const { return actor->getChildByTag(kPromptCoinLoss) ? 1 : 0; }

    ActionSprite* actor = nullptr;
};

TEST_F(PromptTest, OnlyOneCoinLossPromptAtATime) {
    actor->showPromptOnBody(kPromptCoinLoss, 25);
    ASSERT_EQ(coinLossPrompts(), 1);
    EXPECT_TRUE(actor->isCoinLossPromptShown());
    tick(30);  // 0.5 s: still on screen
    actor->showPromptOnBody(kPromptCoinLoss, 40);
    EXPECT_EQ(actor->getChildrenCount(), 1u);
    tick(20);  // the 0.8 s sequence is over
    EXPECT_EQ(coinLossPrompts(), 0);
    EXPECT_FALSE(actor->isCoinLossPromptShown());
    actor->showPromptOnBody(kPromptCoinLoss, 40);
    EXPECT_EQ(coinLossPrompts(), 1);
    auto* digits = testsupport::findByClass(actor, "UILoadingi");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(static_cast<engine::LabelAtlas*>(digits)->getString(), "40");
}

TEST_F(PromptTest, CoinLossOfZeroShowsNothing) {
    actor->showPromptOnBody(kPromptCoinLoss, 0);
    EXPECT_EQ(actor->getChildrenCount(), 0u);
    EXPECT_FALSE(actor->isCoinLossPromptShown());
}

TEST_F(PromptTest, DamageNumberRisesFadesAndGoes) {
    actor->showPromptOnBody(kPromptDamage, 37);
    auto children = actor->getChildren();
    ASSERT_EQ(children.size(), 1u);
    auto* number = dynamic_cast<Sp01HurtFS*>(children.front());
    ASSERT_NE(number, nullptr);
    number->retain();  // kept to read where it ended
    struct Release {
        Sp01HurtFS* n;
        ~Release() { n->release(); }
    } keep{number};
    auto* digits = dynamic_cast<engine::LabelAtlas*>(number->getChildByTag(Sp01HurtFS::kLabelTag));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), ";37");
    EXPECT_EQ(digits->glyphIndexAt(0), 11);  // the atlas's twelfth glyph
    EXPECT_EQ(digits->glyphIndexAt(1), 3);
    EXPECT_EQ(digits->glyphIndexAt(2), 7);
    tick(29);
    EXPECT_GT(number->getPositionY(), 60.0f);
    EXPECT_LT(number->getOpacity(), 255);
    EXPECT_EQ(actor->getChildrenCount(), 1u);
    tick(2);
    EXPECT_NEAR(number->getPositionY(), 110.0f, 0.01f);
    EXPECT_LE(std::fabs(number->getPositionX()), 9.0f);
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_EQ(actor->getChildrenCount(), 0u);
}

TEST_F(PromptTest, IconsAndCoinGainRemoveThemselves) {
    struct Case {
        int32_t type;
        int framesToGo;
    };
    for (const Case c : {Case{kPromptDodge, 60}, Case{kPromptCritical, 42}, Case{kPromptCoinGain, 36}}) {
        actor->showPromptOnBody(c.type, 5);
        EXPECT_EQ(actor->getChildrenCount(), 1u) << c.type;
        tick(c.framesToGo - 3);
        EXPECT_EQ(actor->getChildrenCount(), 1u) << c.type;
        tick(5);
        EXPECT_EQ(actor->getChildrenCount(), 0u) << c.type;
    }
}

TEST_F(PromptTest, CoinGainShowsTheAmountAfterTheColonGlyph) {
    actor->showPromptOnBody(kPromptCoinGain, 12);
    auto* digits = dynamic_cast<engine::LabelAtlas*>(testsupport::findByClass(actor, "UILoadingi"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), ":12");
    EXPECT_EQ(digits->glyphIndexAt(0), 10);
}

TEST_F(PromptTest, UnknownCodesDoNothing) {
    for (int32_t code : {0, 100, 104, 107, -1}) actor->showPromptOnBody(code, 9);
    EXPECT_EQ(actor->getChildrenCount(), 0u);
}

TEST_F(PromptTest, ContinueUpdateClearsThePause) {
    actor->setm_bPauseUpdate(true);
    actor->continueUpdate();
    EXPECT_FALSE(actor->getm_bPauseUpdate());
}

}  // namespace
