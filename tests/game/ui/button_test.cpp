// The image button: presses, slides, cancels, enable state, colour and inert buttons.
#include "ui/UILoadingi.h"
#include "UiFixture.h"

namespace uitest {
namespace {

// Tells when it is gone.
class ProbeButton : public SpriteButton {
public:
    // Takes over the work of the usual create functions so that the test gets a subclass with a
    // destructor flag. The autorelease leaves the parent's addChild as the lasting owner, so the
    // button dies once it is removed and the frame has ended. The two null frames are the pressed
    // and the disable picture.
    static ProbeButton* make(engine::SpriteFrame* normal, bool* gone) {
        auto* b = new ProbeButton();
        b->init();
        b->autorelease();
        b->initWithFrame(normal, nullptr, nullptr);
        b->m_gone = gone;
        return b;
    }
    // Writes through the pointer handed to make, so the bool has to outlive the button; a null
    // pointer is allowed and skips the report.
    ~ProbeButton() override {
        if (m_gone) *m_gone = true;
    }

private:
    ProbeButton() = default;
    bool* m_gone = nullptr;
};

// Finds a frame in the sheets that UiTest::SetUp loads, so it is of use only inside a running
// test.
engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

using ButtonTest = UiTest;

// The face is 170 by 70 and centred on (400, 240), so the button starts at 400 - 85 = 315 and 240
// - 35 = 205. The first tap lands one point inside that corner and the second one point left of
// the edge, hence a single "up".
TEST_F(ButtonTest, IsPlacedByItsCentreAndTakesTheFaceSize) {
    SpriteButton* b = button({400, 240});
    EXPECT_EQ(b->getContentSize(), engine::Size(170, 70));
    EXPECT_EQ(b->getFace()->getPosition(), engine::Vec2(85, 35));
    EXPECT_EQ(b->getBoundingBox().origin, engine::Vec2(315, 205));
    tap(316, 206);
    tap(314, 240);
    EXPECT_EQ(m_recorder->count("up"), 1);
}

// The button spans x 315 to 485 and y 205 to 275. The move to (410, 245) stays within it and gives
// "inside", the move to (700, 50) leaves it and gives "outside". The lift out there still gives
// "up", so an up handler can't take it that the finger was on the button.
TEST_F(ButtonTest, ASlideOffFiresMovedOutsideAndThenUpWhereverTheFingerLifts) {
    button({400, 240});
    touchBegan(1, 400, 240);
    touchMoved(1, 410, 245);
    touchMoved(1, 700, 50);
    touchEnded(1, 700, 50);
    EXPECT_EQ(m_recorder->events, (std::vector<std::string>{"down", "inside", "outside", "up"}));
}

TEST_F(ButtonTest, ACancelledTouchFiresNothingAndRestoresFrameAndScale) {
    // The second frame is the one shown while pressed. It differs from the normal one so that the
    // swap and its undoing can be read from the frame name.
    SpriteButton* b = SpriteButton::createWithFrame(frame("an_fanhui02.png"), frame("an_js.png"));
    b->setPosition(400, 240);
    b->setZoomInOnHighlight(true);
    m_base->addChild(b);
    wire(b, m_recorder);
    touchBegan(1, 400, 240);
    EXPECT_EQ(b->getFace()->getFrameName(), "an_js.png");
    // Three frames stop halfway: the zoom takes six, so the cancel hits an action that is still
    // running.
    tick(3);
    EXPECT_GT(b->getScale(), 1.0f);
    // Drops the "down" of the press, so that an empty list afterwards speaks for the cancel alone.
    m_recorder->events.clear();
    touchCancelled(1, 400, 240);
    EXPECT_TRUE(m_recorder->events.empty());
    EXPECT_EQ(b->getFace()->getFrameName(), "an_fanhui02.png");
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    // Ten frames are more than a whole zoom needs, so an action left running would show up in the
    // scale.
    tick(10);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f) << "the zoom does not carry on after a cancel";
}

// At 60 frames a second the six ticks are 0.1 s, the time the zoom needs to reach 1.1, and the way
// back takes as long.
TEST_F(ButtonTest, ZoomsWhilePressedAndBackAfterTheUp) {
    SpriteButton* b = button({400, 240});
    b->setZoomInOnHighlight(true);
    touchBegan(1, 400, 240);
    tick(6);
    EXPECT_NEAR(b->getScale(), 1.1f, 1e-4);
    touchEnded(1, 400, 240);
    tick(6);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-4);
}

// One way to make a button refuse a touch. The name becomes the suffix of the test name, so it
// must be unique and made of letters, digits or underscores. The plain function pointer admits
// only lambdas without captures; whatever they change has to come in as the button or its parent.
struct DeclineCase {
    const char* name;
    void (*spoil)(SpriteButton* b, engine::Node* holder);
};

// Joins the UI fixture with the parameter, since TEST_P needs both the scene and GetParam.
class ButtonDeclineTest : public UiTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(ButtonDeclineTest, DeclinesAndTheTouchReachesTheHandlerBelow) {
    // A lower-priority catch-all below the button.
    struct Below : engine::Layer {
        int began = 0;
        bool onTouchBegan(engine::Touch*) override {
            ++began;
            return true;
        }
        void registerWithTouchDispatcher() override {
            engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 50, true);
        }
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    // Enabling touches is what leads to registerWithTouchDispatcher, so without it the layer would
    // hear nothing.
    below->setTouchEnabled(true);
    m_base->addChild(below);
    // The button gets a parent of its own so that one case can hide the parent while the base
    // layer, and with it the catch-all, stays visible.
    engine::Node* holder = engine::Node::create();
    m_base->addChild(holder);
    SpriteButton* b = button({400, 240}, holder);
    GetParam().spoil(b, holder);
    // The tap stays at the button's first place. In the "outside" case the button has moved to
    // (50, 50) and reaches only to x = 135, so the same tap misses it.
    tap(400, 240);
    EXPECT_TRUE(m_recorder->events.empty());
    EXPECT_EQ(below->began, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonDeclineTest,
    ::testing::Values(DeclineCase{"disabled", [](SpriteButton* b, engine::Node*) { b->setEnable(false); }},
                      DeclineCase{"hidden", [](SpriteButton* b, engine::Node*) { b->setVisible(false); }},
                      DeclineCase{"hiddenParent",
                                  [](SpriteButton*, engine::Node* h) { h->setVisible(false); }},
                      DeclineCase{"outside", [](SpriteButton* b, engine::Node*) { b->setPosition(50, 50); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With a disable frame the picture changes and the colour stays; without one the picture stays and
// the button and its face turn to 128 grey. Enabling sets white in both cases, so the (10, 20, 30)
// given earlier is lost: a caller who wants a colour of its own has to set it again after
// enabling.
TEST_F(ButtonTest, DisablingSwapsToTheDisableFrameOrTintsAndEnablingResetsToWhite) {
    SpriteButton* withFrame =
        SpriteButton::createWithFrame(frame("an_fanhui02.png"), nullptr, frame("an_js.png"));
    SpriteButton* tinted = SpriteButton::createWithFrame(frame("an_fanhui02.png"));
    m_base->addChild(withFrame);
    m_base->addChild(tinted);
    withFrame->setColor({10, 20, 30});
    withFrame->setEnable(false);
    tinted->setEnable(false);
    EXPECT_EQ(withFrame->getFace()->getFrameName(), "an_js.png");
    EXPECT_EQ(withFrame->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(tinted->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(tinted->getFace()->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(tinted->getFace()->getFrameName(), "an_fanhui02.png");
    withFrame->setEnable(true);
    tinted->setEnable(true);
    EXPECT_EQ(withFrame->getFace()->getFrameName(), "an_fanhui02.png");
    EXPECT_EQ(withFrame->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(tinted->getFace()->getColor(), engine::Color3B(255, 255, 255));

    // A sprite-mode button with a disable frame keeps its look.
    SpriteButton* spriteMode =
        SpriteButton::createWithSprite(engine::Sprite::createWithSpriteFrameName("an_jiesuan.png"));
    spriteMode->setDisableFrame(frame("an_js.png"));
    spriteMode->setEnable(false);
    EXPECT_EQ(spriteMode->getFace()->getFrameName(), "an_jiesuan.png");
    EXPECT_TRUE(spriteMode->isSpriteMode());
}

TEST_F(ButtonTest, ColourAndOpacityReachLabelsAddedToTheButton) {
    SpriteButton* b = button({400, 240});
    engine::Sprite* label = engine::Sprite::createWithSpriteFrameName("zi_queding.png");
    b->addChild(label);
    b->setOpacity(90);
    b->setColor({1, 2, 3});
    EXPECT_EQ(label->getOpacity(), 90);
    EXPECT_EQ(label->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(b->getFace()->getOpacity(), 90);
    // What is shown is the copied value once, although the button reports its displayed opacity as 0.
    EXPECT_EQ(b->getDisplayedOpacity(), 0);
    // Were the button's 90 applied a second time on the way down, the label would show about 90 *
    // 90 / 255 = 32.
    EXPECT_EQ(label->getDisplayedOpacity(), 90);
    EXPECT_EQ(b->getFace()->getDisplayedColor(), engine::Color3B(1, 2, 3));
}

// What a picture of the screen shows: the face's displayed values are exactly what the button
// pushed to it, since the button's own cascade part passes nothing of its own down.
TEST_F(ButtonTest, TheFaceIsShownWithTheValuesTheButtonPushed) {
    // Read before anything is set: a fresh button already shows its face in full, whatever it
    // reports as its own displayed opacity.
    SpriteButton* b = button({400, 240});
    EXPECT_EQ(b->getFace()->getDisplayedOpacity(), 255);
    EXPECT_EQ(b->getFace()->getDisplayedColor(), engine::Color3B(255, 255, 255));
    b->setOpacity(90);
    b->setColor({1, 2, 3});
    EXPECT_EQ(b->getFace()->getDisplayedOpacity(), 90);
    EXPECT_EQ(b->getFace()->getDisplayedColor(), engine::Color3B(1, 2, 3));
}

TEST_F(ButtonTest, AMissingPictureGivesALoggedInertButton) {
    SpriteButton* byName = SpriteButton::createWithFrameName("no_such_frame.png");
    SpriteButton* byFile = SpriteButton::createWithFile("nowhere/none.png");
    SpriteButton* nullFrame = SpriteButton::createWithFrame(nullptr);
    SpriteButton* nullSprite = SpriteButton::createWithSprite(nullptr);
    EXPECT_TRUE(logContains("normal frame cannot be null!"));
    EXPECT_TRUE(logContains("SpriteButton::createWithSprite(sprite)-sprite cannot be null!"));
    EXPECT_TRUE(logContains("no frame no_such_frame.png"));
    // All four lie on the same spot, so the one tap below tries them together. Switching each off
    // and on runs the frame swap and the tint without a face to work on.
    for (SpriteButton* b : {byName, byFile, nullFrame, nullSprite}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->hasFace());
        b->setPosition(400, 240);
        m_base->addChild(b);
        wire(b, m_recorder);
        b->setEnable(false);
        b->setEnable(true);
    }
    tap(400, 240);
    EXPECT_TRUE(m_recorder->events.empty());
}

// The up handler takes the button out of the tree while the button's own touch code is still
// running. It must stay alive until that code returns, so its end is expected at the next tick and
// not inside touchEnded.
TEST_F(ButtonTest, AButtonRemovedInItsOwnHandlerLivesUntilTheFrameEnds) {
    bool gone = false;
    ProbeButton* b = ProbeButton::make(frame("an_fanhui02.png"), &gone);
    b->setPosition(400, 240);
    b->setZoomInOnHighlight(true);
    m_base->addChild(b);
    struct Remover : engine::Node {
        int calls = 0;
        void removeSender(engine::Ref* sender) {
            ++calls;
            // The sender is the pressed button itself, passed as a Ref, so the cast back goes
            // through SpriteButton.
            static_cast<engine::Node*>(static_cast<SpriteButton*>(sender))->removeFromParent();
        }
    };
    auto* remover = new Remover();
    remover->autorelease();
    m_base->addChild(remover);
    b->setPressedUpHandler(remover, ENGINE_MENU_SELECTOR(Remover::removeSender));
    touchBegan(1, 400, 240);
    touchEnded(1, 400, 240);
    EXPECT_EQ(remover->calls, 1);
    EXPECT_FALSE(gone);
    tick();
    EXPECT_TRUE(gone);
    // The place is empty now; a count still at 1 shows that the dispatcher no longer calls the
    // dead button.
    tap(400, 240);
    EXPECT_EQ(remover->calls, 1);
}

// ---- the digit counter ----------------------------------------------------------------------------

using CounterTest = UiTest;

// Makes a counter from a strip of 11 by 16 digits starting at '0' and hands it to the parent,
// which keeps it alive for the test.
UILoadingi* counter(engine::Node* parent, bool colon = false) {
    UILoadingi* c = UILoadingi::create("0", "pic/zi_11x16.png", 11, 16, '0', colon);
    parent->addChild(c);
    return c;
}

// getValue gives the target while getString gives what is shown. At 100 per second and 60 frames
// per second, frame 60 shows 100 and frame 150, after 2.5 s, shows 250. The 30 further frames
// check that it neither overshoots nor turns back.
TEST_F(CounterTest, CountsAtOneHundredPerSecondAndStopsExactlyOnTheTarget) {
    UILoadingi* c = counter(m_base);
    EXPECT_EQ(c->getString(), "0");
    c->setValue(250, false);
    EXPECT_EQ(c->getValue(), 250) << "the target at once";
    EXPECT_EQ(c->getString(), "0");
    int last = 0;
    for (int frame = 1; frame <= 180; ++frame) {
        tick();
        const int shown = std::stoi(c->getString());
        ASSERT_GE(shown, last);
        ASSERT_LE(shown, 250);
        last = shown;
        if (frame == 60) {
            EXPECT_EQ(c->getString(), "100");
        }
        if (frame == 150) {
            EXPECT_EQ(c->getString(), "250");
        }
    }
    EXPECT_FALSE(c->isCounting());
}

// After 60 frames the counter shows 100, and the new count starts from there: 50 down at 100 per
// second takes 30 frames. At a rate of 600 the 70 steps from 50 to -20 need about 7 frames, well
// within the 60, and the minus sign is shown.
TEST_F(CounterTest, ANewTargetDuringACountTurnsItRound) {
    UILoadingi* c = counter(m_base);
    c->setValue(250, false);
    tick(60);
    c->setValue(50, false);
    tick(30);
    EXPECT_EQ(c->getString(), "50");
    tick(30);
    EXPECT_EQ(c->getString(), "50");
    c->setRate(600);
    c->setValue(-20, false);
    tick(60);
    EXPECT_EQ(c->getString(), "-20");
}

TEST_F(CounterTest, ShowsTheColonPrefixAndImmediateValues) {
    UILoadingi* c = counter(m_base, true);
    EXPECT_EQ(c->getString(), ":0");
    c->setValue(7, true);
    EXPECT_EQ(c->getString(), ":7");
    // Two characters of 11 points each, so the colon counts towards the width.
    EXPECT_EQ(c->getContentSize(), engine::Size(22, 16));
}

TEST_F(CounterTest, PulsesWhenACountStartsWithZoomOn) {
    UILoadingi* c = counter(m_base);
    c->setZoomInOnNumberChange(true);
    c->setValue(10, true);
    tick(2);
    EXPECT_FLOAT_EQ(c->getScale(), 1.0f) << "no pulse for a value shown at once";
    // Counting from 10 to 20 takes only 6 frames, but the pulse runs 12 up and 12 down, so it goes
    // on after the number has settled.
    c->setValue(20, false);
    tick(12);
    EXPECT_NEAR(c->getScale(), 1.1f, 1e-4);
    tick(12);
    EXPECT_NEAR(c->getScale(), 1.0f, 1e-4);
}

}  // namespace
}  // namespace uitest
