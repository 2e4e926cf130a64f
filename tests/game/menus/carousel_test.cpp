// The chapter carousel with the chapter screen's values: its geometry, taps and flings through the
// touch dispatcher with the fixed clock moved between began and ended, the drag limits, the
// growing middle item, and the degenerate cases (no items, a fling measured at one clock reading).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "menus/BigLevelScroolView.h"
#include "engine/core/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/Scene.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Clock.h"
#include "support/TestWorld.h"

namespace {

constexpr int kItems = 18;

// Receives the carousel's reports.
class Owner : public engine::Node {
public:
    ENGINE_CREATE_FUNC(Owner)
    void onClick(engine::Ref* sender) { clicks.push_back(static_cast<engine::Node*>(sender)->getTag()); }
    void onSelect(engine::Ref* sender) { selects.push_back(static_cast<engine::Node*>(sender)->getTag()); }
    std::vector<int> clicks;
    std::vector<int> selects;
};

class CarouselTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        build(kItems, true, true);
    }

    void build(int items, bool snap, bool withTarget) {
        engine::Scene* scene = engine::Scene::create();
        owner = Owner::create();
        scene->addChild(owner);
        view = BigLevelScroolView::create();
        ASSERT_NE(view, nullptr);
        view->setPosition(0.0f, 369.0f);
        view->setContentSize(engine::Size{358.0f, 257.0f});
        view->initLayer(engine::Rect{0.0f, 50.0f, 800.0f, 380.0f}, 358.0f, 257.0f, -45.0f, snap, 0.5f,
                        ENGINE_MENU_SELECTOR(Owner::onClick), ENGINE_MENU_SELECTOR(Owner::onSelect),
                        withTarget ? owner : nullptr);
        for (int i = 0; i < items; ++i) {
            engine::Sprite* item = engine::Sprite::create();
            item->setContentSize(engine::Size{358.0f, 257.0f});
            item->setTag(i);
            view->addNode(item);
        }
        scene->addChild(view);
        runScene(scene);
    }

    engine::Node* strip() const { return view->getStrip(); }
    float stripX() const { return strip()->getPositionX(); }
    engine::Node* item(int i) const { return static_cast<engine::Node*>(view->getm_pAllNodes()->objectAtIndex(i)); }
    void placeStrip(float x) {
        strip()->setPosition(x, strip()->getPositionY());
        tick(1);  // the scales follow
    }
    // Frames until the strip's glide has ended.
    int framesToRest() {
        int frames = 0;
        while (strip()->numberOfRunningActions() > 0 && frames < 600) {
            tick(1);
            ++frames;
        }
        return frames;
    }
    // One touch from (x0, y0) to (x1, y1) over the given seconds, without move events.
    void swipe(float x0, float y0, float x1, float y1, double seconds) {
        touchBegan(1, x0, y0);
        engine::Clock::advance(seconds);
        touchEnded(1, x1, y1);
    }

    Owner* owner = nullptr;
    BigLevelScroolView* view = nullptr;
};

TEST_F(CarouselTest, GeometryOfTheChapterScreensValues) {
    EXPECT_FLOAT_EQ(view->getPitch(), 268.0f);
    EXPECT_FLOAT_EQ(view->getRightBound(), 266.0f);
    EXPECT_FLOAT_EQ(view->getLeftBound(), -4290.0f);
    EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
    EXPECT_FALSE(view->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(strip()->getPosition(), engine::Vec2(0.0f, 0.0f));
    for (int i = 0; i < kItems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(view->needMoveDisOfItem(i), 266.0f - 268.0f * i);
        EXPECT_EQ(item(i)->getPosition(), engine::Vec2(134.0f + 268.0f * i, 128.5f));
        EXPECT_EQ(view->getNearestItem(view->needMoveDisOfItem(i)), i);
        // Anywhere within the slot's width the same item is under the centre line.
        EXPECT_EQ(view->getNearestItem(view->needMoveDisOfItem(i) + 133.0f), i);
        EXPECT_EQ(view->getNearestItem(view->needMoveDisOfItem(i) - 133.0f), i);
    }
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float stripX;
        int item;
    } ends[] = {{-4291.0f, 17}, {-1.0e30f, 17}, {-inf, 17}, {267.0f, 0}, {1.0e30f, 0}, {inf, 0},
                {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& e : ends) EXPECT_EQ(view->getNearestItem(e.stripX), e.item) << e.stripX;
}

TEST_F(CarouselTest, GoToShowItemGlidesThereInAFifthOfASecond) {
    view->goToShowItem(0);
    const int frames = framesToRest();
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_FLOAT_EQ(stripX(), 266.0f);
    tick(1);  // the scales follow the strip a frame later: updates run before actions
    EXPECT_FLOAT_EQ(item(0)->getScale(), 1.0f);
    for (int i = 1; i < kItems; ++i) EXPECT_FLOAT_EQ(item(i)->getScale(), 0.5f) << i;
}

TEST_F(CarouselTest, TheItemNearestTheCentreLineGrowsWithItsCloseness) {
    const struct {
        float stripX;
        int item;
        float scale;
    } cases[] = {
        {266.0f, 0, 1.0f},             // centred
        {246.0f, 0, 1.0f - 20.0f / 134.0f},
        {199.0f, 0, 0.5f},             // half a half pitch off
        {140.0f, 0, 0.5f},             // near the slot's edge: kept at the minimum
        {-538.0f, 3, 1.0f},
        {-528.0f, 3, 1.0f - 10.0f / 134.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stripX);
        placeStrip(c.stripX);
        for (int i = 0; i < kItems; ++i) EXPECT_FLOAT_EQ(item(i)->getScale(), i == c.item ? c.scale : 0.5f) << i;
    }
}

struct FlingCase {
    const char* name;
    float dx;
    double seconds;
    float distance;      // signed
    float glideSeconds;
};

TEST_F(CarouselTest, FlingDistanceAndGlideTimeFollowTheSpeed) {
    const FlingCase cases[] = {
        {"600 px/s", 60.0f, 0.1, 120.0f, 0.4f},
        {"-600 px/s", -60.0f, 0.1, -120.0f, 0.4f},
        {"1500 px/s", 150.0f, 0.1, 750.0f, 0.5f},
        {"2000 px/s", -200.0f, 0.1, -800.0f, 0.5f},
        {"a slow 5 px", 5.0f, 1.0, 750.0f * (5.0f / 1500.0f) * (5.0f / 1500.0f), 5.0f / 1500.0f},
    };
    for (const FlingCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(kItems, false, true);  // without the snap the raw distance shows
        const float start = view->needMoveDisOfItem(8);
        placeStrip(start);
        swipe(300.0f, 240.0f, 300.0f + c.dx, 240.0f, c.seconds);
        EXPECT_EQ(owner->selects.size(), 1u);
        const int frames = framesToRest();
        EXPECT_NEAR(stripX(), start + c.distance, 0.01f);
        EXPECT_GE(frames, static_cast<int>(std::round(c.glideSeconds * 60.0f)));
        EXPECT_LE(frames, static_cast<int>(std::round(c.glideSeconds * 60.0f)) + 1);
        EXPECT_TRUE(owner->clicks.empty());
    }
}

TEST_F(CarouselTest, AFourPixelTouchIsATapAndFivePixelsAFlingThatStillSnaps) {
    placeStrip(266.0f);
    swipe(400.0f, 240.0f, 403.0f, 243.0f, 0.05);  // 4.24 px
    EXPECT_EQ(owner->clicks, std::vector<int>{0});
    EXPECT_TRUE(owner->selects.empty());
    framesToRest();

    placeStrip(266.0f - 20.0f);
    swipe(400.0f, 240.0f, 405.0f, 240.0f, 1.0);  // 5 px in a second: barely moves
    EXPECT_TRUE(owner->selects == std::vector<int>{0});
    EXPECT_EQ(owner->clicks.size(), 1u);
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), 266.0f) << "snapped back onto item 0";
}

TEST_F(CarouselTest, ATapOnThePartlyHiddenNeighbourCentresItAndReportsIt) {
    placeStrip(266.0f);
    tap(668.0f, 240.0f);  // item 1's centre, drawn at half size beside item 0
    EXPECT_EQ(owner->clicks, std::vector<int>{1});
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), -2.0f);
    tick(1);
    EXPECT_FLOAT_EQ(item(1)->getScale(), 1.0f);
}

TEST_F(CarouselTest, WithoutATargetATapOnlyCentresItsItem) {
    build(kItems, true, false);
    placeStrip(266.0f);
    tap(668.0f, 240.0f);
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), -2.0f);
    EXPECT_TRUE(owner->clicks.empty());
    EXPECT_EQ(view->getTag(), engine::kNodeTagInvalid);
}

TEST_F(CarouselTest, AFlingReportsTheItemUnderTheCentreLineAtItsDestination) {
    placeStrip(266.0f);
    swipe(500.0f, 240.0f, 350.0f, 240.0f, 0.1);  // 1500 px/s leftwards: 750 px, snapped to item 3
    EXPECT_EQ(owner->selects, std::vector<int>{3});
    EXPECT_EQ(view->getTag(), 3);
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), view->needMoveDisOfItem(3));
}

TEST_F(CarouselTest, AFlingPastAnEndStopsOnTheEndItem) {
    placeStrip(view->needMoveDisOfItem(16));
    swipe(600.0f, 240.0f, 400.0f, 240.0f, 0.1);  // 800 px leftwards from item 16
    EXPECT_EQ(owner->selects, std::vector<int>{17});
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), -4290.0f);
}

TEST_F(CarouselTest, ADragStopsThirtyPixelsPastEitherEndAndGlidesBack) {
    const struct {
        int item;
        float dx;
        float held;
    } ends[] = {{0, 100.0f, 296.0f}, {17, -100.0f, -4320.0f}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.item);
        placeStrip(view->needMoveDisOfItem(e.item));
        owner->selects.clear();
        touchBegan(1, 400.0f, 240.0f);
        for (int step = 1; step <= 10; ++step) touchMoved(1, 400.0f + e.dx * step / 10.0f, 240.0f);
        EXPECT_FLOAT_EQ(stripX(), e.held);
        engine::Clock::advance(1.0);
        touchEnded(1, 400.0f + e.dx, 240.0f);
        EXPECT_EQ(owner->selects, std::vector<int>{e.item});
        framesToRest();
        EXPECT_FLOAT_EQ(stripX(), view->needMoveDisOfItem(e.item));
    }
}

TEST_F(CarouselTest, ADragMovesTheStripByTheFingerAndACancelLeavesItThere) {
    placeStrip(-538.0f);
    touchBegan(1, 400.0f, 240.0f);
    touchMoved(1, 380.0f, 300.0f);
    touchMoved(1, 350.0f, 100.0f);
    EXPECT_FLOAT_EQ(stripX(), -588.0f);
    EXPECT_FLOAT_EQ(strip()->getPositionY(), 0.0f) << "only sideways";
    touchCancelled(1, 350.0f, 100.0f);
    tick(30);
    EXPECT_FLOAT_EQ(stripX(), -588.0f);
    EXPECT_TRUE(owner->selects.empty());
    EXPECT_TRUE(owner->clicks.empty());
}

TEST_F(CarouselTest, TouchesOutsideTheTouchRectAreRefused) {
    placeStrip(266.0f);
    for (const float y : {49.0f, 431.0f}) {
        touchBegan(1, 400.0f, y);
        touchMoved(1, 200.0f, y);
        touchEnded(1, 200.0f, y);
    }
    tick(30);
    EXPECT_FLOAT_EQ(stripX(), 266.0f);
    EXPECT_TRUE(owner->selects.empty());
    EXPECT_TRUE(owner->clicks.empty());
}

TEST_F(CarouselTest, AFlingAtOneClockReadingCountsAsOneMillisecond) {
    // No sideways movement: no distance, the item stays.
    placeStrip(view->needMoveDisOfItem(5));
    swipe(400.0f, 200.0f, 400.0f, 260.0f, 0.0);
    EXPECT_EQ(owner->selects, std::vector<int>{5});
    framesToRest();
    EXPECT_FLOAT_EQ(stripX(), view->needMoveDisOfItem(5));

    // Sideways: the 800 px limit in half a second.
    build(kItems, false, true);
    placeStrip(view->needMoveDisOfItem(8));
    swipe(400.0f, 240.0f, 450.0f, 240.0f, 0.0);
    const int frames = framesToRest();
    EXPECT_FLOAT_EQ(stripX(), view->needMoveDisOfItem(8) + 800.0f);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
}

TEST_F(CarouselTest, WithNoItemsNothingIsReportedOrScaled) {
    build(0, true, true);
    EXPECT_EQ(view->getNearestItem(0.0f), BigLevelScroolView::kNoItem);
    swipe(400.0f, 240.0f, 100.0f, 240.0f, 0.1);
    tap(400.0f, 240.0f);
    tick(60);
    EXPECT_TRUE(owner->selects.empty());
    EXPECT_TRUE(owner->clicks.empty());
    EXPECT_TRUE(std::isfinite(stripX()));
}

TEST_F(CarouselTest, TheWidgetTakesTouchesAtPriorityThreeAndSwallowsThem) {
    // A delegate after it at a lower priority never sees a touch the carousel accepted.
    struct Listener : engine::TouchDelegate {
        int began = 0;
        bool onTouchBegan(engine::Touch*) override {
            ++began;
            return true;
        }
    } after;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&after, 4, false);
    tap(400.0f, 240.0f);
    EXPECT_EQ(after.began, 0);
    tap(400.0f, 20.0f);  // outside the rect: passed on
    EXPECT_EQ(after.began, 1);
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(&after);
}

}  // namespace
