// The tutorial spotlight: only the highlighted node's touches get through.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "battle/HelpShieldLayer.h"
#include "engine/draw/Sprite.h"

namespace uitest {
namespace {

// Puts a highlighted button, a second button away from it and a shield above both into the scene.
// The shield has a parent of its own, so a test can hide it through an ancestor without hiding the
// buttons.
class HelpShieldTest : public UiTest {
protected:
    void SetUp() override {
        // Has to come first: it makes the base layer and the recorder that the lines below and
        // button() use.
        UiTest::SetUp();
        // The highlighted button sits inside a moved panel, anchored off-centre.
        panel = engine::Node::create();
        panel->setPosition(100.0f, 50.0f);
        m_base->addChild(panel);
        target = button({200.0f, 100.0f}, panel);
        // Off-centre on purpose, so that the node's position and its centre differ and a shield
        // that mixed them up would fail.
        target->setAnchorPoint(engine::Vec2{0.25f, 0.75f});
        other = button({650.0f, 400.0f});
        shieldParent = engine::Node::create();
        m_base->addChild(shieldParent, 100);
        shield = HelpShieldLayer::create();
        ASSERT_NE(shield, nullptr);
        shield->initLayer(target, "an_fanhui02.png", engine::Vec2{345.5f, 126.0f});
        shieldParent->addChild(shield);
        tick(1);
    }
    // The anchor lies at (100 + 200, 50 + 100) = (300, 150) on screen. It sits a quarter of the
    // width from the left and three quarters of the height up, so the centre is a quarter width to
    // the right and a quarter height below. A face of 170 by 70 gives (342.5, 132.5).
    engine::Vec2 targetCentre() const {
        const engine::Size s = target->getContentSize();
        return engine::Vec2{300.0f + s.width / 4, 150.0f - s.height / 4};
    }
    void tapOther() { tap(650.0f, 400.0f); }

    engine::Node* panel = nullptr;
    engine::Node* shieldParent = nullptr;
    SpriteButton* target = nullptr;
    SpriteButton* other = nullptr;
    HelpShieldLayer* shield = nullptr;
};

TEST_F(HelpShieldTest, TheMidPointIsTheNodesCentreOnScreenWithThePointerOnIt) {
    // With an empty size the centre would fall on the anchor, and the checks below would prove
    // nothing about the offset.
    ASSERT_GT(target->getContentSize().width, 0.0f);
    EXPECT_EQ(shield->getdelegateMidPos(), targetCentre());
    EXPECT_TRUE(shield->isHighlighted(target));
    const engine::Node* hint = testsupport::findByFrame(shield, "an_fanhui02.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), (engine::Vec2{345.5f, 126.0f}));
    const engine::Node* pointer = testsupport::findByFile(shield, "zhishi.png");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->getPosition(), targetCentre());
    tick(36);  // 0.6 s: at its widest
    EXPECT_NEAR(pointer->getScale(), 1.6f, 0.03f);
    shield->setdelegateMidPos({1.0f, 2.0f});
    EXPECT_EQ(shield->getdelegateMidPos(), (engine::Vec2{1.0f, 2.0f}));
}

TEST_F(HelpShieldTest, ATouchOnTheHighlightedNodePassesAndAnyOtherIsHeld) {
    const engine::Vec2 c = targetCentre();
    tap(c.x, c.y);
    EXPECT_EQ(m_recorder->count("up"), 1);
    // The "down" count stays at 1 from the first tap, so the press on the other button never
    // reached it.
    tapOther();
    tap(5.0f, 5.0f);
    EXPECT_EQ(m_recorder->count("down"), 1);
    // Unregistered, the node is held like the rest; registered twice, listed once.
    shield->removeDelegate(target, nullptr);
    tap(c.x, c.y);
    EXPECT_EQ(m_recorder->count("down"), 1);
    // Listing the node again opens the way for its touches at once, without another initLayer.
    shield->addDelegate(target, target, nullptr);
    EXPECT_EQ(shield->highlightedCount(), 1u);
    tap(c.x, c.y);
    EXPECT_EQ(m_recorder->count("down"), 2);
    shield->removeAllDelegate();
    EXPECT_EQ(shield->highlightedCount(), 0u);
}

// The count adds up over the test: it rises only for the taps made while the shield is disabled or
// its parent hidden, and stays put once the shield is back in force.
TEST_F(HelpShieldTest, DisabledOrUnderAHiddenAncestorItClaimsNothing) {
    tapOther();
    EXPECT_EQ(m_recorder->count("up"), 0);
    shield->setEnable(false);
    tapOther();
    EXPECT_EQ(m_recorder->count("up"), 1);
    shield->setEnable(true);
    shieldParent->setVisible(false);
    tapOther();
    EXPECT_EQ(m_recorder->count("up"), 2);
    shieldParent->setVisible(true);
    tapOther();
    EXPECT_EQ(m_recorder->count("up"), 2);
}

}  // namespace
}  // namespace uitest
