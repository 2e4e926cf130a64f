/*
 * Checks the short-lived prompts that ActionSprite::showPromptOnBody hangs on an actor: damage
 * numbers, dodge and critical icons, coin loss and coin gain. A prompt is a child of the actor and
 * takes itself off when its actions end, so the tests step time with tick() and count the actor's
 * children. A tick is 1/60 s unless told otherwise, so tick(30) is half a second. PromptTest
 * covers lifetimes and digits, while PromptLayoutTest first loads the battle sheets and then
 * checks frame names, positions and movement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/ActionSprite.h"
#include "BattleFixture.h"
#include "actors/Sp01HurtFS.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/system/Random.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"

namespace {

class PromptTest : public battletest::BattleTest {
protected:
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }

    void SetUp() override {
        BattleTest::SetUp();
        // The actor sits in the running scene so that ticks reach it and move its prompts along.
        engine::Scene* scene = engine::Scene::create();
        actor = ActionSprite::create();
        actor->setPosition(300.0f, 200.0f);
        scene->addChild(actor);
        runScene(scene);
    }

    // Reports presence, not a true count: the lookup by tag gives one child however many carry the
    // tag. That is why the test below also checks the number of children.
    int coinLossPrompts() const { return actor->getChildByTag(kPromptCoinLoss) ? 1 : 0; }

    // Held by the scene that SetUp runs; the fixture neither retains nor releases it.
    ActionSprite* actor = nullptr;
};

TEST_F(PromptTest, OnlyOneCoinLossPromptAtATime) {
    actor->showPromptOnBody(kPromptCoinLoss, 25);
    ASSERT_EQ(coinLossPrompts(), 1);
    EXPECT_TRUE(actor->isCoinLossPromptShown());
    tick(30);  // 0.5 s: still on screen
    // A request made while a coin-loss prompt is up is dropped, not queued, so the child count
    // stays at 1.
    actor->showPromptOnBody(kPromptCoinLoss, 40);
    EXPECT_EQ(actor->getChildrenCount(), 1u);
    tick(20);  // the 0.8 s sequence is over
    EXPECT_EQ(coinLossPrompts(), 0);
    EXPECT_FALSE(actor->isCoinLossPromptShown());
    // After 50 frames, about 0.83 s, the first prompt has gone and the way is free for a new one
    // with its own amount.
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
    // Gives back the retain above on whichever way the test ends, including the early return of a
    // failed ASSERT.
    struct Release {
        Sp01HurtFS* n;
        ~Release() { n->release(); }
    } keep{number};
    auto* digits = dynamic_cast<engine::LabelAtlas*>(number->getChildByTag(Sp01HurtFS::kLabelTag));
    ASSERT_NE(digits, nullptr);
    // Glyph numbers are distances from the character 0 in ASCII: the semicolon is 59 - 48 = 11,
    // and the digits map to themselves.
    EXPECT_EQ(digits->getString(), ";37");
    EXPECT_EQ(digits->glyphIndexAt(0), 11);  // the atlas's twelfth glyph
    EXPECT_EQ(digits->glyphIndexAt(1), 3);
    EXPECT_EQ(digits->glyphIndexAt(2), 7);
    tick(29);
    EXPECT_GT(number->getPositionY(), 60.0f);
    EXPECT_LT(number->getOpacity(), 255);
    EXPECT_EQ(actor->getChildrenCount(), 1u);
    // Frame 31 is just past the half second that the flight takes. The actor has let go of the
    // number by now, and only the extra reference keeps it readable.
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
        // Checks a window around the expected end instead of one exact frame. For the coin gain,
        // 36 frames or 0.6 s, the prompt is still there at 33 and gone at 38.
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
    // The colon is 58 in ASCII, so it maps to glyph 58 - 48 = 10, right after the nine.
    EXPECT_EQ(digits->glyphIndexAt(0), 10);
}

// With the battle sheets resident, each prompt is made of its own frames, starts where it should
// and moves to its mark.
class PromptLayoutTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        state->releaseAndRetainCCSpriteFrameCache_UI2Game();
    }
    // Null stands for no child, several children or a child that is not a sprite, so the caller's
    // one null check covers these cases.
    engine::Sprite* onlyChildSprite() const {
        auto children = actor->getChildren();
        return children.size() == 1 ? dynamic_cast<engine::Sprite*>(children.front()) : nullptr;
    }
};

TEST_F(PromptLayoutTest, IconsRiseFromAboveTheActor) {
    struct Case {
        int32_t type;
        const char* frame;
        float riseTo;
        bool fadingAtTheTop;
    };
    for (const Case c : {Case{kPromptDodge, "icon_shanbi.png", 85.0f, false},
                         Case{kPromptCritical, "icon_baoji.png", 90.0f, true}}) {
        // An amount of 0 does not hold back an icon, unlike a coin loss.
        actor->showPromptOnBody(c.type, 0);
        engine::Sprite* icon = onlyChildSprite();
        ASSERT_NE(icon, nullptr) << c.type;
        EXPECT_EQ(icon->getFrameName(), c.frame);
        EXPECT_EQ(icon->getPosition(), (engine::Vec2{0, 60}));
        tick(18);  // 0.3 s
        EXPECT_NEAR(icon->getPositionX(), 0.0f, 0.01f);
        EXPECT_NEAR(icon->getPositionY(), c.riseTo, 0.01f) << c.type;
        // The dodge icon waits before it fades; the critical icon fades while it rises.
        EXPECT_EQ(icon->getOpacity() < 255, c.fadingAtTheTop) << c.type;
        // With the 18 frames above this makes 78, more than either icon lasts, so the next case
        // starts with an empty actor.
        tick(60);
        EXPECT_EQ(actor->getChildrenCount(), 0u);
    }
}

TEST_F(PromptLayoutTest, CoinLossShowsMinusCoinAndAmount) {
    actor->showPromptOnBody(kPromptCoinLoss, 25);
    engine::Node* box = actor->getChildByTag(kPromptCoinLoss);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), 1);
    EXPECT_EQ(box->getPosition(), (engine::Vec2{-30, 30}));
    EXPECT_FLOAT_EQ(box->getScale(), 0.8f);
    auto* minus = dynamic_cast<engine::Sprite*>(testsupport::findByFrame(box, "icon_shuzi_jian.png"));
    auto* coin = dynamic_cast<engine::Sprite*>(testsupport::findByFrame(box, "icon_jinbi.png"));
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(minus->getPosition(), (engine::Vec2{13, 30}));
    EXPECT_EQ(coin->getPosition(), (engine::Vec2{-20, 30}));
    auto* digits = dynamic_cast<engine::LabelAtlas*>(testsupport::findByClass(box, "UILoadingi"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getAnchorPoint(), (engine::Vec2{0, 1}));
    // The amount is placed by the widths of the two pictures: widths of 20 and 40, for example,
    // would put it at 20. With the left anchor, longer numbers grow to the right.
    EXPECT_FLOAT_EQ(digits->getPositionX(),
                    minus->getContentSize().width + coin->getContentSize().width - 40.0f);
    EXPECT_FLOAT_EQ(digits->getPositionY(), 45.0f);
    tick(18);
    EXPECT_NEAR(box->getPositionX(), -30.0f, 0.01f);
    // Rises by 55 from its start at y 30 in the first 0.3 s.
    EXPECT_NEAR(box->getPositionY(), 85.0f, 0.01f);
}

TEST_F(PromptLayoutTest, CoinGainDriftsByTheRandomSide) {
    struct Case {
        std::vector<int> rolls;
        float drift;
    };
    for (const Case& c : {Case{{1, 7}, 7.0f}, Case{{4, 13}, -3.0f}}) {
        // Must be set before the prompt is made, so that its draws come from this list and the
        // drift is known.
        engine::Random::script(c.rolls);
        actor->showPromptOnBody(kPromptCoinGain, 12);
        auto children = actor->getChildren();
        ASSERT_EQ(children.size(), 1u);
        engine::Node* box = children.front();
        EXPECT_EQ(box->getPosition(), (engine::Vec2{0, 40}));
        auto* coin = testsupport::findByFrame(box, "icon_jinbi_xs.png");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->getPosition(), (engine::Vec2{-11, 0}));
        auto* digits = testsupport::findByClass(box, "UILoadingi");
        ASSERT_NE(digits, nullptr);
        EXPECT_EQ(digits->getPosition(), (engine::Vec2{2, 0}));
        EXPECT_EQ(digits->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
        tick(18);  // half of the 0.6 s move
        // Halfway through, a drift of 7 has reached 3.5 and one of -3 has reached -1.5, while y
        // has climbed from 40 to 65.
        EXPECT_NEAR(box->getPositionX(), c.drift / 2.0f, 0.01f) << c.drift;
        EXPECT_NEAR(box->getPositionY(), 65.0f, 0.01f);
        tick(20);
        EXPECT_EQ(actor->getChildrenCount(), 0u);
    }
}

TEST_F(PromptTest, UnknownCodesDoNothing) {
    // The amount is not zero, so nothing but the code itself can be the reason that no prompt
    // appears.
    for (int32_t code : {0, 100, 104, 107, -1}) actor->showPromptOnBody(code, 9);
    EXPECT_EQ(actor->getChildrenCount(), 0u);
}

TEST_F(PromptTest, ContinueUpdateClearsThePause) {
    // Set first, so that the check below cannot pass on a flag that was already false.
    actor->setm_bPauseUpdate(true);
    actor->continueUpdate();
    EXPECT_FALSE(actor->getm_bPauseUpdate());
}

}  // namespace
