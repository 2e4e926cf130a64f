// The move lesson on the battle fixture: its conversation, the pointers, the walk to the ring, the
// kill and the step to the reload.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "battle/HelpShieldLayer.h"
#include "battle/XGamingDialog.h"
#include "engine/draw/Sprite.h"
#include "ui/SpriteButton.h"

namespace {

using battletest::StageTest;

class MoveLessonFlowTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        select(0, 0, 0);
        state->m_vTeachingComplete = {101, 102, 103, 104, 105, 112, 110, 106, 107, 108, 109};
        build();
    }
    XGamingDialog* shown() const {
        return dynamic_cast<XGamingDialog*>(testsupport::findByClass(hud, "XGamingDialog"));
    }
    void talkThrough() {
        tick(31);
        for (int i = 0; i < 3; ++i) tap(400.0f, 300.0f);
    }
    void walkTo(float x, float y) {
        hud->setm_fMoveRadians(0.0f);
        hud->setm_fMoveRadiansCos(1.0f);
        hud->setm_fMoveRadiansSin(0.0f);
        hero->setPosition(x, y);
        hero->changeAction(kHeroWalk, 3, false);
        tick(1);
    }
};

TEST_F(MoveLessonFlowTest, TheConversationOpensWithoutHoldingTheBattleAndItsEndPutsUpThePointers) {
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    XGamingDialog* d = shown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getZOrder(), 1000);
    EXPECT_EQ(d->getKeys(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(stage->isPaused());
    for (int tag : {1111, 1112, 1113, 1129, 1130}) EXPECT_EQ(testsupport::findByTag(stage->getParent(), tag), nullptr);
    talkThrough();
    EXPECT_EQ(shown(), nullptr);
    struct Pic {
        int tag;
        bool onMap;
        const char* frame;
        int depth;
    };
    const Pic pics[] = {
        {1111, true, "quan_xuanzhong.png", static_cast<int>(2147483648.0f - 455.0f - 100.0f)},
        {1112, true, "jiantou.png", static_cast<int>(2147483648.0f - 505.0f - 100.0f)},
        {1113, true, "zi_tishi0fd3.png", static_cast<int>(2147483648.0f - 585.0f - 100.0f)},
        {1129, false, "jiantou_yaogan.png", 99},
        {1130, false, "jiantou_yaogan_zi.png", 99},
    };
    for (const Pic& p : pics) {
        engine::Node* n = (p.onMap ? static_cast<engine::Node*>(map) : hud)->getChildByTag(p.tag);
        ASSERT_NE(n, nullptr) << p.tag;
        EXPECT_NE(testsupport::findByFrame(n, p.frame), nullptr) << p.tag;
        EXPECT_EQ(n->getZOrder(), p.depth) << p.tag;
    }
    EXPECT_EQ(map->getChildByTag(1111)->getPosition(), (engine::Vec2{1080.0f, 455.0f}));
    EXPECT_EQ(hud->getChildByTag(1130)->getPosition(), (engine::Vec2{259.5f, 232.5f}));
    // The stick arrow bobs between its two points.
    engine::Node* arrow = hud->getChildByTag(1129);
    float low = 1000.0f, high = 0.0f;
    for (int i = 0; i < 70; ++i) {
        tick(1);
        low = std::min(low, arrow->getPositionX());
        high = std::max(high, arrow->getPositionX());
    }
    EXPECT_NEAR(low, 146.0f, 0.5f);
    EXPECT_NEAR(high, 166.0f, 0.5f);
}

TEST_F(MoveLessonFlowTest, TheKillBringsTheReloadStepWithItsPointers) {
    director->addASp01ToPool(kSp01Girl);  // the fixture's waves pool none of the lesson's kind
    talkThrough();
    walkTo(1080.0f + 21.0f, 455.0f);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingMove);
    walkTo(1080.0f + 19.0f, 455.0f);
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(StageScene::kTeachingSp01Tag));
    ASSERT_NE(enemy, nullptr) << logText();
    EXPECT_EQ(enemy->getKind(), kSp01Girl);
    tick(3);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingKillASp01);
    enemy->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingFillDanJia);
    EXPECT_EQ(map->getChildByTag(StageScene::kTeachingSp01Tag), nullptr);
    EXPECT_FALSE(director->getm_pSp01s()->containsObject(enemy));
    for (int tag : {1114, 1115}) EXPECT_EQ(hud->getChildByTag(tag), nullptr) << tag;
    engine::Node* arrow = hud->getChildByTag(1116);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 100);
    engine::Node* hint = hud->getChildByTag(1117);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getZOrder(), 101);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{607.0f, 166.0f}));
    EXPECT_NE(testsupport::findByFrame(hint, "zi_tishsai04.png"), nullptr);
}

class BombLessonFlowTest : public MoveLessonFlowTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        select(0, 0, 1);
        state->m_vTeachingComplete = {111, 101, 102, 103, 104, 105, 106, 107, 108, 109};
        build();
    }
};

TEST_F(BombLessonFlowTest, EightEnemiesOnTheRingThenTheBombBringsTheShieldOverGunSlotOne) {
    ASSERT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getKeys(), (std::vector<std::string>{"4", "5", "6"}));
    for (int i = 0; i < 8; ++i) {
        auto* enemy = dynamic_cast<Sp01*>(map->getChildByTag(1120 + i));
        ASSERT_NE(enemy, nullptr) << i;
        EXPECT_EQ(enemy->getKind(), kSp01Boy);
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        EXPECT_NEAR(enemy->getPositionX(), 685.0f + 120.0f * std::cos(a), 0.01f) << i;
        EXPECT_NEAR(enemy->getPositionY(), 518.0f + 120.0f * std::sin(a), 0.01f) << i;
        EXPECT_TRUE(director->getm_pSp01s()->containsObject(enemy));
    }
    talkThrough();
    ASSERT_NE(hud->getChildByTag(1118), nullptr);
    EXPECT_EQ(hud->getChildByTag(1118)->getRotation(), -90.0f);
    ASSERT_NE(hud->getChildByTag(1119), nullptr);
    EXPECT_EQ(hud->getChildByTag(1119)->getPosition(), (engine::Vec2{587.0f, 212.0f}));
    tick(2);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingBombKill);

    auto* first = dynamic_cast<Sp01*>(map->getChildByTag(1123));
    first->setm_bRemove(true);
    tick(1);
    EXPECT_EQ(stage->getm_nGameState(), kGameStateTeachingUseJiQiang);
    EXPECT_EQ(map->getChildByTag(1123), nullptr);
    EXPECT_FALSE(director->getm_pSp01s()->containsObject(first));
    EXPECT_NE(map->getChildByTag(1122), nullptr);
    for (int tag : {1118, 1119}) EXPECT_EQ(hud->getChildByTag(tag), nullptr) << tag;
    EXPECT_TRUE(state->isThisTeachingComplete(112));
    EXPECT_FALSE(state->isThisTeachingComplete(110));
    auto* shield = dynamic_cast<HelpShieldLayer*>(hud->getChildByTag(110));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getZOrder(), 2147483647);
    EXPECT_TRUE(shield->isHighlighted(hud->getm_pSecondGun()));
    const engine::Node* hint = testsupport::findByFrame(shield, "jx_dianji.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{345.5f, 126.0f}));
}

}  // namespace
