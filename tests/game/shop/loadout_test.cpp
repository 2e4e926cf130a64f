// The weapons tab: the loadout slots, the equip strip's cells, taps and flings, Start and the
// daily-missions button.
#include <gtest/gtest.h>

#include <cmath>

#include "ShopFixture.h"
#include "menus/UITaskLayer.h"
#include "state/GameTask.h"
#include "ui/GeneralDialog.h"

namespace shoptest {
namespace {

constexpr float kCellY = 152.0f;  // the strip's cells on screen once it has slid in

// Centre of cell k: 119, 213, 307 and 401 for k from 0 to 3. It holds both inside the scroll view
// and on screen, as long as the view is not scrolled.
float cellX(int k) {
    return 119.0f + 94.0f * static_cast<float>(k);
}

class LoadoutTest : public ShopWorldTest {
protected:
    // Presses the slot and waits for the strip to slide in.
    EquipGunDialog* openStrip(WuQiLayer* tab, int slot) {
        press(tab->getSlotButton(slot));
        // The strip is at rest after twelve frames, so twenty leave a margin. The cells are at
        // their tap positions only then.
        tick(20);
        const auto strips = childrenOf<EquipGunDialog>(tab);
        EXPECT_EQ(strips.size(), 1u);
        // The expectation above does not stop the test, and back() on an empty vector is
        // undefined, so an empty list gives null.
        return strips.empty() ? nullptr : strips.back();
    }
    // Cell 0 is the unload cell, so a gun's cell is its index in the bought list plus one: with
    // guns 0, 1 and 5 bought, gun 5 has index 2 and cell 3. A gun that was not bought gives -1.
    int cellOfGun(int gun) const {
        const auto& bought = m_state->m_vBoughtGuns;
        const auto it = std::find(bought.begin(), bought.end(), gun);
        return it == bought.end() ? -1 : static_cast<int>(it - bought.begin()) + 1;
    }
};

// One tap and its result. The arrays are indexed by slot, and 22 in a slot means that it holds no
// gun.
struct EquipCase {
    const char* name;
    std::array<int, 4> before;
    int slot;
    int gun;  // 22: the unload cell
    std::array<int, 4> after;
};

TEST_F(LoadoutTest, ATapOnAStripCellEquipsSwapsOrUnloadsAndSaves) {
    // One rule covers the gun cases: a gun sits in at most one slot, and if it comes from another
    // slot, that slot gets what the pressed one held. Gun 1 tapped for slot 0 of {0, 1} gives {1,
    // 0}; gun 0 tapped for the empty slot 2 sends the 22 back to slot 0.
    const EquipCase cases[] = {
        {"a gun from another slot moves and leaves that slot empty", {0, 22, 22, 22}, 2, 0, {22, 22, 0, 22}},
        {"two equipped guns swap", {0, 1, 22, 22}, 0, 1, {1, 0, 22, 22}},
        {"a gun not equipped replaces the slot's", {0, 1, 22, 22}, 1, 5, {0, 5, 22, 22}},
        {"the gun already in the slot stays", {0, 1, 22, 22}, 1, 1, {0, 1, 22, 22}},
        {"the unload cell empties the slot", {0, 1, 5, 22}, 1, 22, {0, 22, 5, 22}},
        {"the unload cell on an empty slot changes nothing", {0, 1, 22, 22}, 3, 22, {0, 1, 22, 22}},
    };
    for (const EquipCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_state->m_vBoughtGuns = {0, 1, 5};
        m_state->m_vUnClockGuns = {0, 1, 5};
        setLoadout(c.before);
        // Writes the starting loadout to the file, so that what is read back after the tap can be
        // compared with a known state.
        GameRecord::SaveGameProgress();
        WuQiLayer* tab = weapons(showHub());
        ASSERT_NE(tab, nullptr);
        EquipGunDialog* strip = openStrip(tab, c.slot);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(tab->getm_nCurPressBtn(), c.slot);
        EXPECT_TRUE(tab->getm_pEqupGunSelect()->isVisible());
        // The arrow moves 91 to the right per slot, so for slot 2 it stands at 266 + 182 = 448.
        EXPECT_FLOAT_EQ(tab->getm_pEqupGunSelect()->getPositionX(),
                        266.0f + 91.0f * static_cast<float>(c.slot));
        // The file's modification is seen as a change of the bytes: make them differ first.
        std::vector<uint8_t> before = saveBytes();
        // Changed in memory only, after the bytes were read. Without it, the two cases that leave
        // the loadout as it was would save the same bytes, and a missing save could not be told
        // from a made one.
        m_state->m_nFuhuoNum += 3;
        // 22 is not in the bought list and would give -1, so the unload cell is named directly.
        const int k = c.gun == 22 ? 0 : cellOfGun(c.gun);
        ASSERT_GE(k, 0);
        tap(cellX(k), kCellY);
        // Read before any tick: the loadout and the file change during the tap itself, while the
        // strip takes some frames more to go.
        EXPECT_EQ(loadout(), c.after);
        EXPECT_NE(saveBytes(), before) << "saved";
        EXPECT_EQ(savedLoadout(), c.after);
        tick(20);
        EXPECT_TRUE(childrenOf<EquipGunDialog>(tab).empty()) << "the strip goes after the choice";
        EXPECT_FALSE(tab->getm_pEqupGunSelect()->isVisible());
        // Covers all four slots, since a swap changes the picture of a slot that was not pressed.
        // An empty slot has a picture too, the one for 22.
        for (int slot = 0; slot < 4; ++slot) {
            const char* picture = WuQiLayer::gunPicture(c.after[slot]);
            EXPECT_EQ(tab->getSlotButton(slot)->getFace()->getFrameName(), picture) << slot;
        }
    }
}

TEST_F(LoadoutTest, TheStripSlidesInPastItsPlaceAndBackAndTheArrowBobsOverThePressedSlot) {
    WuQiLayer* tab = weapons(showHub());
    press(tab->getSlotButton(1));
    const auto strips = childrenOf<EquipGunDialog>(tab);
    ASSERT_EQ(strips.size(), 1u);
    EquipGunDialog* strip = strips[0];
    // Checked with no tick since the press: the strip is attached at once, but starts far to the
    // left, and the arrow stays hidden until later.
    EXPECT_FLOAT_EQ(strip->getPositionX(), -480.0f);
    EXPECT_FALSE(tab->getm_pEqupGunSelect()->isVisible());
    // Keeps the largest x seen. The end position alone could not show the overshoot, because the
    // strip comes back to exactly 0.
    float furthest = strip->getPositionX();
    for (int i = 0; i < 12; ++i) {
        tick();
        furthest = std::max(furthest, strip->getPositionX());
    }
    EXPECT_GT(furthest, 0.0f) << "the back-out ease overshoots";
    EXPECT_FLOAT_EQ(strip->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(strip->getPositionY(), -207.0f);
    engine::Sprite* arrow = tab->getm_pEqupGunSelect();
    EXPECT_TRUE(arrow->isVisible());
    float lowest = arrow->getPositionY();
    for (int i = 0; i < 36; ++i) {
        tick();
        lowest = std::min(lowest, arrow->getPositionY());
        // The bob is vertical only: x stays at 266 + 91 = 357, the place of slot 1, in every
        // frame.
        EXPECT_FLOAT_EQ(arrow->getPositionX(), 357.0f);
    }
    // The position is sampled once per frame and may miss the exact turning point, hence the
    // tolerance of half a unit.
    EXPECT_NEAR(lowest, -339.5f, 0.5f);
}

TEST_F(LoadoutTest, TheStripHasTheUnloadCellThenACellPerBoughtGunInListOrder) {
    // The list is out of numeric order on purpose, so a strip that sorted its guns would fail.
    // Five guns and the unload cell make six cells.
    m_state->m_vBoughtGuns = {0, 1, 17, 4, 16};
    EquipGunDialog* strip = openStrip(weapons(showHub()), 0);
    ASSERT_NE(strip, nullptr);
    EquipGunDialogScrollView* view = strip->getScrollView();
    ASSERT_EQ(view->getCellCount(), 6);
    EXPECT_EQ(view->gunOfCell(0), 22);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        engine::Sprite* cell = view->getCell(k);
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->getPositionX(), cellX(k));
        EXPECT_FLOAT_EQ(cell->getPositionY(), 59.0f);
        // Takes the cell's centre in its own coordinates to the screen. This ties the layout to
        // the point where the other tests tap: 59 inside the view is 152 on screen.
        const engine::Vec2 onScreen = cell->convertToWorldSpace(
            engine::Vec2{cell->getContentSize().width / 2.0f, cell->getContentSize().height / 2.0f});
        EXPECT_FLOAT_EQ(onScreen.x, cellX(k));
        EXPECT_FLOAT_EQ(onScreen.y, kCellY);
        // The unload cell has no entry in the bought list: k - 1 would be -1 and, as a size_t, an
        // index far past the end.
        if (k == 0) continue;
        EXPECT_EQ(view->gunOfCell(k), m_state->m_vBoughtGuns[static_cast<size_t>(k - 1)]);
        const auto pictures = childrenOf<engine::Sprite>(cell);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->getFrameName(), WuQiLayer::gunPicture(view->gunOfCell(k)));
    }
    // The loop above takes its expected names from the same function it checks the cells with, so
    // a few names are pinned here as literals.
    EXPECT_STREQ(WuQiLayer::gunPicture(4), "shouqiangxiao2.png");
    EXPECT_STREQ(WuQiLayer::gunPicture(15), "jujix4.png");
    EXPECT_STREQ(WuQiLayer::gunPicture(16), "jiatlx.png");
    EXPECT_STREQ(WuQiLayer::gunPicture(17), "rpgx.png");
}

struct FlingCase {
    const char* name;
    int bought;  // guns 0 to bought - 1; the strip has one cell more
    float expectedX;
};

TEST_F(LoadoutTest, ALeftFlingSpringsBackOrStopsAtTheLastCell) {
    // The view comes to rest at -((cells + 1) * 94 - 744) when that is below zero. Six cells give
    // 658 - 744, so there is nothing to scroll and the view springs back to 0. Seven give 752 -
    // 744 = 8 and a stop at -8; twelve give 1222 - 744 and a stop at -478.
    const FlingCase cases[] = {
        {"three cells", 2, 0.0f},
        {"six cells", 5, 0.0f},
        {"seven cells", 6, -(8.0f * 94.0f - 744.0f)},
        {"twelve cells", 11, -(13.0f * 94.0f - 744.0f)},
    };
    for (const FlingCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_state->m_vBoughtGuns.clear();
        for (int gun = 0; gun < c.bought; ++gun) m_state->m_vBoughtGuns.push_back(gun);
        EquipGunDialog* strip = openStrip(weapons(showHub()), 0);
        ASSERT_NE(strip, nullptr);
        // The finger goes down only 11 from the centre of cell 5, at 589. The drag must therefore
        // be told apart from a tap on that cell, which the loadout check below confirms.
        drag(600.0f, kCellY, 200.0f, kCellY, 0.1);
        tick(60);
        EXPECT_FLOAT_EQ(strip->getScrollView()->getPositionX(), c.expectedX);
        EXPECT_EQ(loadout(), (std::array<int, 4>{0, 1, 22, 22})) << "a fling equips nothing";
    }
}

TEST_F(LoadoutTest, ARightFlingNeverLeavesTheFirstCell) {
    // Makes the strip long enough to scroll, so that resting at 0 comes from the limit at the
    // first cell and not from a lack of cells.
    for (int i = 0; i < 10; ++i) m_state->m_vBoughtGuns.push_back(i + 2);
    EquipGunDialog* strip = openStrip(weapons(showHub()), 0);
    drag(200.0f, kCellY, 500.0f, kCellY, 0.05);
    tick(60);
    EXPECT_FLOAT_EQ(strip->getScrollView()->getPositionX(), 0.0f);
}

TEST_F(LoadoutTest, AFlingWithinOneClockReadingStaysANumber) {
    for (int i = 0; i < 10; ++i) m_state->m_vBoughtGuns.push_back(i + 2);
    EquipGunDialog* strip = openStrip(weapons(showHub()), 0);
    EquipGunDialogScrollView* view = strip->getScrollView();
    // Straight up: no x movement over no time.
    touchBegan(1, 300.0f, 130.0f);
    // No frame passes between these touches, so start and end read the same time. Dividing the
    // distance by it would be 0 / 0, a NaN, and a NaN would stay in the position from then on.
    touchMoved(1, 300.0f, 150.0f);
    touchEnded(1, 300.0f, 150.0f);
    tick(60);
    EXPECT_TRUE(std::isfinite(view->getPositionX()));
    EXPECT_FLOAT_EQ(view->getPositionX(), 0.0f);
    // Sideways over no time: the fastest fling, to the last cell.
    touchBegan(1, 600.0f, kCellY);
    touchMoved(1, 500.0f, kCellY);
    // Here the distance is -100 over no time, which a plain division would turn into an infinite
    // speed. The view must still end at the ordinary stop.
    touchEnded(1, 500.0f, kCellY);
    tick(60);
    const float cells = static_cast<float>(view->getCellCount());
    // The fixture's two guns, the ten added above and the unload cell. The stop is then -(14 * 94
    // - 744) = -572.
    EXPECT_EQ(view->getCellCount(), 13);
    EXPECT_FLOAT_EQ(view->getPositionX(), -((cells + 1.0f) * 94.0f - 744.0f));
}

TEST_F(LoadoutTest, ATapOutsideTheBandClosesTheStripUnchanged) {
    m_state->m_vBoughtGuns = {0, 1, 5};
    WuQiLayer* tab = weapons(showHub());
    openStrip(tab, 1);
    tap(cellX(3), 300.0f);         // above the band, over gun 5's column
    // No frame has passed since the tap above, so the strip is still attached although it is on
    // its way out.
    press(tab->getStartButton());  // below it: the modal strip keeps the touch from the button
    EXPECT_EQ(loadout(), (std::array<int, 4>{0, 1, 22, 22}));
    // With guns equipped, Start would have routed to the loading screen, so an empty list proves
    // that the press never reached the button.
    EXPECT_TRUE(routed().empty());
    tick(20);
    EXPECT_TRUE(childrenOf<EquipGunDialog>(tab).empty());
    EXPECT_FALSE(tab->getm_pEqupGunSelect()->isVisible());
}

TEST_F(LoadoutTest, ATapOnNoCellReusesTheLastChosenIndexEvenInANewStrip) {
    m_state->m_vBoughtGuns = {0, 1, 5};
    WuQiLayer* tab = weapons(showHub());
    openStrip(tab, 2);
    tap(cellX(3), kCellY);  // gun 5 into slot 2
    ASSERT_EQ(loadout(), (std::array<int, 4>{0, 1, 5, 22}));
    // The index is a static member shared by all strips, so it outlives the strip that set it. The
    // taps below depend on that.
    EXPECT_EQ(EquipGunDialogScrollView::m_nCurSelectItem, 3);
    tick(20);
    openStrip(tab, 3);
    // x is 119 + 47 = 166, halfway between the first two cells, so the index stays 3 and means gun
    // 5 again. That gun moves from slot 2 to slot 3, and slot 2 gets the 22.
    tap(cellX(0) + 47.0f, kCellY);  // between the unload cell and the first gun
    EXPECT_EQ(loadout(), (std::array<int, 4>{0, 1, 22, 5})) << "gun 5 again, from the other slot";
    tick(20);
    // An index past this strip's cells reads as gun 0.
    m_state->m_vBoughtGuns = {0};
    // Only two cells now, while the kept index is still 3. Gun 0 is taken instead; it sits in slot
    // 0 and changes places with gun 5 from slot 3.
    openStrip(tab, 3);
    tap(cellX(1) + 47.0f, kCellY);
    EXPECT_EQ(loadout(), (std::array<int, 4>{5, 1, 22, 0})) << "gun 0 swapped in from the first slot";
}

TEST_F(LoadoutTest, StartWithNoGunAsksFirstAndItsYesOpensTheStripForTheFirstSlot) {
    setLoadout({22, 22, 22, 22});
    UIStoreLayer* hub = showHub();
    WuQiLayer* tab = weapons(hub);
    // Set to something other than 0, so that the 0 read after the answer must have been written by
    // the dialog's handler.
    tab->setm_nCurPressBtn(2);
    press(tab->getStartButton());
    // Start with a gun would have set 5 here, so the level has not begun to load.
    EXPECT_EQ(m_state->m_nSceneId, 0);
    const auto dialogs = childrenOf<GeneralDialog>(hub);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getZOrder(), 100);
    tick(30);  // the pop-in
    press(dialogs[0]->getLeftButton());
    EXPECT_EQ(tab->getm_nCurPressBtn(), 0);
    tick(30);
    EXPECT_TRUE(childrenOf<GeneralDialog>(hub).empty());
    ASSERT_EQ(childrenOf<EquipGunDialog>(tab).size(), 1u);
    EXPECT_FLOAT_EQ(tab->getm_pEqupGunSelect()->getPositionX(), 266.0f);
    // Cell 2 is the second bought gun, gun 1. It lands in slot 0, which shows that the strip was
    // opened for that slot.
    tap(cellX(2), kCellY);
    EXPECT_EQ(loadout(), (std::array<int, 4>{1, 22, 22, 22}));
}

TEST_F(LoadoutTest, StartWithAGunGoesOnToLevelLoading) {
    // The only gun is in slot 2: one gun in any slot is enough, not just in the first.
    setLoadout({22, 22, 1, 22});
    WuQiLayer* tab = weapons(showHub());
    press(tab->getStartButton());
    EXPECT_EQ(m_state->m_nSceneId, 5);
    EXPECT_EQ(routed(), std::vector<std::string>{"LoadingLayer"});
}

TEST_F(LoadoutTest, BackGoesToTheLevelScreen) {
    WuQiLayer* tab = weapons(showHub());
    press(buttonShowing(tab, "an_return.png"));
    EXPECT_EQ(m_state->m_nSceneId, 2);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(LoadoutTest, TheMissionsButtonShowsWithinAFrameOfATaskTurningClaimableAndOfItsClaim) {
    // One gun-upgrade task of two events; the others count kills.
    for (DailyTaskSlot& task : m_state->m_aTasks)
        task = DailyTaskSlot{0, DailyTaskSlot::kStateRunning, 0, 50, 100, 0};
    // The loop has put every other task into the running state on a count this test never raises,
    // so only slot 0 can make the button appear.
    m_state->m_aTasks[0] = DailyTaskSlot{9, DailyTaskSlot::kStateRunning, 0, 2, 100, 0};
    UIStoreLayer* hub = showHub();
    WuQiLayer* tab = weapons(hub);
    engine::Node* missions = tab->getChildByTag(WuQiLayer::kTaskButtonTag);
    ASSERT_NE(missions, nullptr);
    tick();
    EXPECT_FALSE(missions->isVisible());
    GameTask::shared()->updateData(TaskEvent_GunUpgrade);
    tick();
    EXPECT_FALSE(missions->isVisible()) << "one of two upgrades";
    GameTask::shared()->updateData(TaskEvent_GunUpgrade);
    tick();
    EXPECT_TRUE(missions->isVisible());

    press(missions);
    auto* dialog = dynamic_cast<UITaskLayer*>(testsupport::findByClass(hub, "UITaskLayer"));
    ASSERT_NE(dialog, nullptr);
    // The dialog is opened from the tab but hangs on the hub, above the offers and messages placed
    // there at 100.
    EXPECT_EQ(dialog->getParent(), hub);
    EXPECT_EQ(dialog->getZOrder(), 101);
    tick(30);
    // Tag 0 finds the claim button that belongs to task 0. The task is claimed by the press
    // itself, while the missions button follows on the next frame.
    const auto claim = dynamic_cast<SpriteButton*>(dialog->getChildByTag(0));
    ASSERT_NE(claim, nullptr);
    press(claim);
    ASSERT_EQ(m_state->m_aTasks[0].m_nState, DailyTaskSlot::kStateClaimed);
    tick();
    EXPECT_FALSE(missions->isVisible());
}

}  // namespace
}  // namespace shoptest
