// The modal dialog base: who gets a touch, and what the dialog hands on to its controls.
#include "ui/DiTranslation.h"
#include "UiFixture.h"

namespace uitest {
namespace {

// A touch handler that records its calls and answers began as told.
class ProbeControl : public engine::Node, public engine::TouchDelegate {
public:
    ENGINE_CREATE_FUNC(ProbeControl)
    bool accept = true;
    std::vector<std::string> calls;
    bool onTouchBegan(engine::Touch*) override {
        calls.emplace_back("began");
        return accept;
    }
    void onTouchMoved(engine::Touch*) override { calls.emplace_back("moved"); }
    void onTouchEnded(engine::Touch*) override { calls.emplace_back("ended"); }
    void onTouchCancelled(engine::Touch*) override { calls.emplace_back("cancelled"); }

protected:
    ProbeControl() = default;
};

// Tells when it is gone.
class ProbeDialog : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(ProbeDialog)
    bool* gone = nullptr;
    ~ProbeDialog() override {
        if (gone) *gone = true;
    }

protected:
    ProbeDialog() = default;
};

class DialogTest : public UiTest {
protected:
    DiTranslation* dialog(engine::Node* parent = nullptr) {
        DiTranslation* d = DiTranslation::create();
        (parent ? parent : static_cast<engine::Node*>(runningScene()))->addChild(d, 10);
        return d;
    }
};

TEST_F(DialogTest, ClaimsTheTouchBeforeAButtonBeneathIt) {
    button({400, 240});
    dialog();
    tap(400, 240);
    EXPECT_TRUE(m_recorder->events.empty());
}

TEST_F(DialogTest, DisabledLetsTouchesThroughAndEnablingBlocksAgain) {
    button({400, 240});
    DiTranslation* d = dialog();
    d->setEnable(false);
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("up"), 1);
    d->setEnable(true);
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("up"), 1);
}

TEST_F(DialogTest, AHiddenAncestorMakesItDeclineThoughItIsVisible) {
    button({400, 240});
    engine::Node* holder = engine::Node::create();
    runningScene()->addChild(holder, 10);
    DiTranslation* d = dialog(holder);
    holder->setVisible(false);
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isAllParentVisible());
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("up"), 1);
    // Its own visibility is not asked.
    holder->setVisible(true);
    d->setVisible(false);
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("up"), 1);
}

TEST_F(DialogTest, AtEqualPriorityTheLaterDialogGoesFirst) {
    DiTranslation* older = dialog();
    DiTranslation* newer = dialog();
    Recorder* r1 = Recorder::create();
    Recorder* r2 = Recorder::create();
    older->addChild(r1);
    newer->addChild(r2);
    SpriteButton* b1 = button({400, 240}, older);
    SpriteButton* b2 = button({400, 240}, newer);
    wire(b1, r1);
    wire(b2, r2);
    older->addDelegate(b1, nullptr);
    newer->addDelegate(b2, nullptr);
    tap(400, 240);
    EXPECT_EQ(r2->count("up"), 1);
    EXPECT_EQ(r1->count("up"), 0);
    newer->removeFromParent();
    tap(400, 240);
    EXPECT_EQ(r1->count("up"), 1);
}

TEST_F(DialogTest, ForwardsOnlyToControlsThatAcceptedAndForgetsThemAtTheEnd) {
    DiTranslation* d = dialog();
    ProbeControl* yes = ProbeControl::create();
    ProbeControl* no = ProbeControl::create();
    no->accept = false;
    d->addChild(yes);
    d->addChild(no);
    d->addDelegate(no, yes, nullptr);
    touchBegan(1, 10, 10);
    EXPECT_EQ(d->touchedCount(1), 1u);
    touchMoved(1, 20, 20);
    touchEnded(1, 20, 20);
    EXPECT_EQ(yes->calls, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(no->calls, (std::vector<std::string>{"began"}));
    EXPECT_EQ(d->touchedCount(1), 0u);

    // A cancel clears as well, so the next touch starts from the delegate list again.
    touchBegan(1, 10, 10);
    touchCancelled(1, 10, 10);
    EXPECT_EQ(yes->calls.back(), "cancelled");
    EXPECT_EQ(d->touchedCount(1), 0u);
    touchBegan(2, 10, 10);
    touchEnded(2, 10, 10);
    EXPECT_EQ(yes->calls.back(), "ended");
    EXPECT_EQ(std::count(no->calls.begin(), no->calls.end(), "began"), 3);
}

TEST_F(DialogTest, RegistrationKeepsOneEntryAndAdmitsOnlyTouchHandlers) {
    DiTranslation* d = dialog();
    SpriteButton* b = button({100, 100}, d);
    engine::Node* plain = engine::Node::create();
    ProbeControl* later = ProbeControl::create();
    d->addDelegate(b, b, plain, nullptr);
    EXPECT_EQ(d->delegateCount(), 1u);
    EXPECT_FALSE(d->hasDelegate(plain));
    // The list ends at the first empty pointer.
    d->addDelegate(static_cast<engine::Node*>(nullptr), later);
    EXPECT_FALSE(d->hasDelegate(later));
    d->removeDelegate(b, nullptr);
    EXPECT_EQ(d->delegateCount(), 0u);
    d->addDelegate(b, later, nullptr);
    d->removeAllDelegate();
    EXPECT_EQ(d->delegateCount(), 0u);
}

TEST_F(DialogTest, AListedButtonGetsEachTouchOnceEnabledOrNot) {
    DiTranslation* d = dialog();
    SpriteButton* b = button({400, 240}, d);
    auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    d->addDelegate(b, nullptr);
    // Its own registration stays: the dialog's claim and swallow keep it from hearing twice.
    EXPECT_TRUE(dispatcher->hasDelegate(b));
    tap(400, 240);
    EXPECT_EQ(m_recorder->events, (std::vector<std::string>{"down", "up"}));
    // A disabled dialog lets every touch pass, its own buttons' too: they are reached directly.
    d->setEnable(false);
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("down"), 2);
    EXPECT_EQ(m_recorder->count("up"), 2);
    d->setEnable(true);
    d->removeDelegate(b, nullptr);
    EXPECT_TRUE(dispatcher->hasDelegate(b));
    // Unlisted, it is shadowed by its enabled dialog like any button beneath.
    tap(400, 240);
    EXPECT_EQ(m_recorder->count("up"), 2);
}

TEST_F(DialogTest, TwoFingersOnTwoControlsEachEndOnlyTheirOwnPress) {
    DiTranslation* d = dialog();
    Recorder* left = Recorder::create();
    Recorder* right = Recorder::create();
    d->addChild(left);
    d->addChild(right);
    SpriteButton* a = button({200, 240}, d);
    SpriteButton* b = button({600, 240}, d);
    wire(a, left);
    wire(b, right);
    d->addDelegate(a, b, nullptr);
    touchBegan(1, 200, 240);
    touchBegan(2, 600, 240);
    touchEnded(1, 200, 240);
    EXPECT_EQ(left->count("up"), 1);
    EXPECT_EQ(right->count("up"), 0);
    EXPECT_TRUE(b->isPressed());
    touchEnded(2, 600, 240);
    EXPECT_EQ(right->count("up"), 1);
}

TEST_F(DialogTest, ADialogClosedByItsOwnButtonLivesUntilTheFrameEnds) {
    bool gone = false;
    ProbeDialog* d = ProbeDialog::create();
    d->gone = &gone;
    runningScene()->addChild(d, 10);
    SpriteButton* b = button({400, 240}, d);
    d->addDelegate(b, nullptr);
    // The handler closes the dialog, as the screens' handlers do; the button and the dialog are
    // still used after it returns (frame swap, zoom back, the touched list).
    struct Closer : engine::Node {
        DiTranslation* target = nullptr;
        int closes = 0;
        void close(engine::Ref*) {
            ++closes;
            target->removeFromParent();
        }
    };
    auto* closer = new Closer();
    closer->autorelease();
    closer->target = d;
    m_base->addChild(closer);
    b->setZoomInOnHighlight(true);
    b->setPressedUpHandler(closer, ENGINE_MENU_SELECTOR(Closer::close));
    touchBegan(1, 400, 240);
    touchEnded(1, 400, 240);
    EXPECT_EQ(closer->closes, 1);
    EXPECT_FALSE(gone) << "removed in its own handler, alive until the frame ends";
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(d->touchedCount(1), 0u);
    tick();
    EXPECT_TRUE(gone);
    // Nothing is left registered for the next touch.
    tap(400, 240);
    EXPECT_EQ(closer->closes, 1);
}

}  // namespace
}  // namespace uitest
