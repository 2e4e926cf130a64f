// The message box: layout, and a close that calls back in the frame of the press.
#include "ui/MessageAlert.h"
#include "UiFixture.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/TextureCache.h"

namespace uitest {
namespace {

using MessageTest = UiTest;

// Starts from half the content size in the node's own space, so the result holds for any anchor.
// The close button is anchored at 0.75, and its position is therefore not its centre.
engine::Vec2 worldCentre(const engine::Node* n) {
    return n->convertToWorldSpace(
        engine::Vec2{n->getContentSize().width / 2, n->getContentSize().height / 2});
}

TEST_F(MessageTest, LaysOutTheBoxTextAndCloseButton) {
    MessageAlert* alert = MessageAlert::create("Login from another device.");
    ASSERT_NE(alert, nullptr);
    alert->show(m_base, 100);
    EXPECT_EQ(alert->getParent(), m_base);
    EXPECT_EQ(alert->getZOrder(), 100);
    EXPECT_EQ(alert->getBox()->getPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(alert->getCloseButton()->getPosition(), engine::Vec2(420, 240));
    EXPECT_EQ(alert->getCloseButton()->getAnchorPoint(), engine::Vec2(0.75f, 0.75f));
    auto* label =
        dynamic_cast<engine::LabelTTF*>(testsupport::findByText(alert, "Login from another device."));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontName(), "fonts/arial.ttf");
    EXPECT_FLOAT_EQ(label->getFontSize(), 24.0f);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 336.0f);
    // The box holds touches back from what lies beneath, and its button gets them through this
    // list.
    EXPECT_TRUE(alert->hasDelegate(alert->getCloseButton()));
}

// The callback runs inside touchEnded, before any tick, while the box stays in the tree for the
// fade. At 60 frames a second 0.2 s are 12 frames: the checks come after 6, 11 and 13 of them, the
// last one frame past the end.
TEST_F(MessageTest, CloseCallsBackInTheFrameOfThePressThenFadesAndGoes) {
    int closed = 0;
    MessageAlert* alert = MessageAlert::create("Saved.", [&] { ++closed; });
    alert->show(m_base, 100);
    SpriteButton* other = button({100, 100});
    // Taken before the press, as the later taps use the same spot while the box is on its way out.
    const engine::Vec2 at = worldCentre(alert->getCloseButton());
    touchBegan(1, at.x, at.y);
    touchEnded(1, at.x, at.y);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(alert->getParent(), m_base) << "still fading";
    // A second press during the fade does not call back again, and the box still blocks.
    tap(at.x, at.y);
    tap(100, 100);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_recorder->count("up"), 0);
    tick(6);  // halfway through the 0.2 s fade the text is half gone with its box
    EXPECT_NEAR(alert->getBox()->getDisplayedOpacity(), 128, 14);
    // The displayed opacity is read here because it takes in the fade of the box around the text.
    auto* text = dynamic_cast<engine::RGBAProtocol*>(testsupport::findByClass(alert, "LabelTTF"));
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->getDisplayedOpacity(), 128, 14);
    tick(5);
    EXPECT_NE(alert->getBox()->getOpacity(), 255);
    tick(2);
    EXPECT_EQ(m_base->getChildrenCount(), 2u) << "the recorder and the other button are left";
    // With the box gone the same tap that was held during the fade reaches the button.
    tap(100, 100);
    EXPECT_EQ(m_recorder->count("up"), 1);
    (void)other;
}

TEST_F(MessageTest, WithoutItsPicturesTheBoxIsStillMadeAndLogged) {
    // Both steps are needed: loaded textures would still be served from the cache, and with the
    // old root the files would be found again.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setResourceRoot(writablePath(""));
    MessageAlert* alert = MessageAlert::create("Login from another device.");
    ASSERT_NE(alert, nullptr) << "callers use the box without a test";
    alert->show(m_base, 100);
    EXPECT_TRUE(logContains("no image ui/Signup/close_button.png"));
    EXPECT_NE(testsupport::findByText(alert, "Login from another device."), nullptr);
    // Called directly, so closing is tested without depending on the size or place of a button
    // that has no picture.
    alert->onCloseClicked();
    tick(13);
    EXPECT_EQ(m_base->getChildrenCount(), 1u) << "only the recorder is left";
}

// No callback is given here, so closing has to skip the call and still run the fade. Right after
// the click the recorder and the box make two children; 13 frames later the box has removed
// itself.
TEST_F(MessageTest, AnEmptyCallbackOnlyHides) {
    MessageAlert* alert = MessageAlert::create("Hello");
    alert->show(m_base, 100);
    alert->onCloseClicked();
    EXPECT_EQ(m_base->getChildrenCount(), 2u);
    tick(13);
    EXPECT_EQ(m_base->getChildrenCount(), 1u) << "only the recorder is left";
}

}  // namespace
}  // namespace uitest
