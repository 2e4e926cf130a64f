// The lucky wheel: its build, the payment of a spin, the weighted draw and its bounds, the mover's
// track and stop, every cell's prize, the spin counters, and a close during a spin.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Random.h"
#include "shop/towcoms.h"
#include "ui/UILoadingi.h"

namespace shoptest {
namespace {

// Track point of cell 0, where the frame rests before the first spin. Cells lie 65 apart, so 20
// cells make a round of 1300.
const engine::Vec2 kOrigin{182.5f, 292.0f};

class WheelTest : public DialogWorldTest {
protected:
    // A "luck.plist" of the test's own ahead of the sample pack; the rest still comes from the pack.
    void useWeights(const std::map<std::string, int>& weights) {
        const std::string dir = writablePath("weights/");
        std::filesystem::create_directories(dir);
        engine::ValueMap map;
        for (const auto& [key, weight] : weights) map.set(key, engine::Value(weight));
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(map, dir + "luck.plist"));
        // The old root has to be read before it is replaced, as it then becomes the search path
        // for everything except luck.plist.
        const std::string pack = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir);
        engine::FileUtils::getInstance()->addSearchPath(pack);
    }
    // Gives 19 equal entries and leaves cell 17 out altogether, just as the sample pack does.
    static std::map<std::string, int> allWeights(int weight) {
        std::map<std::string, int> weights;
        for (int cell = 0; cell < 20; ++cell)
            if (cell != 17) weights[std::to_string(cell)] = weight;
        return weights;
    }
    // Adds to the bought list only, while unClockAGun covers the other list. The draw tests use
    // both, since either one takes a gun's cell out of the draw.
    void own(int gun) { m_state->m_vBoughtGuns.push_back(gun); }
    // A missing counter fails the test here and returns -1, so the caller goes on without touching
    // a null pointer.
    static int counterValue(engine::Node* wheel, int tag) {
        auto* counter = dynamic_cast<UILoadingi*>(wheel->getChildByTag(tag));
        EXPECT_NE(counter, nullptr) << tag;
        return counter ? counter->getValue() : -1;
    }
    // The next draw comes up on this cell (accepted at once, whatever its weight above 0).
    static void drawNext(int cell) { engine::Random::script({cell, 0}); }
    // Counts entries instead of looking for one, so a gun added twice shows up as 2.
    int guns(const std::vector<int32_t>& list, int gun) const {
        return static_cast<int>(std::count(list.begin(), list.end(), gun));
    }
};

TEST_F(WheelTest, TheSamplePackWeighsEveryCellButTheRocketLauncher) {
    const engine::ValueMap weights = engine::FileUtils::getInstance()->getValueMapFromFile("luck.plist");
    EXPECT_EQ(weights.size(), 19u);
    for (int cell = 0; cell < 20; ++cell) {
        const engine::Value* weight = weights.find(std::to_string(cell));
        if (cell == 17) {
            // The key of cell 17 must be absent, not merely 0, which also fits the size of 19
            // above.
            EXPECT_EQ(weight, nullptr);
            continue;
        }
        ASSERT_NE(weight, nullptr) << cell;
        EXPECT_EQ(weight->getType(), engine::Value::Type::Integer) << cell;
        EXPECT_GT(weight->asInt(), 0) << cell;
        EXPECT_LE(weight->asInt(), 10000) << cell;
    }
}

TEST_F(WheelTest, BuildsWithItsCountersMarksAndSpinBackground) {
    m_state->setCoinsValue(4321);
    m_state->setGemsValue(76);
    m_state->m_nChoujiangNum = 0;
    // The two guns are owned before the wheel is built, so the marks 103 and 104 must already show
    // on the first look, while 102 and 105 stay hidden.
    own(17);
    own(16);
    SlotMachinesLayer* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getZOrder(), 100);
    EXPECT_FALSE(loggedNoFrame()) << logText();
    for (const char* line : {"s1", "2", "3", "5", "6", "slotlayer init down"})
        EXPECT_TRUE(logContains("SlotMachinesLayer", line)) << line;
    EXPECT_EQ(counterValue(wheel, 200), 4321);
    EXPECT_EQ(counterValue(wheel, 201), 76);
    EXPECT_EQ(counterValue(wheel, 202), 0);
    EXPECT_EQ(wheel->getScale(), 1.0f);
    // Marks by the gun each cell holds: 12 (cell 0), 17 (cell 17), 10 (cell 10), 16 (cell 7).
    const std::array<std::pair<int, bool>, 4> marks = {{{102, false}, {103, true}, {105, false}, {104, true}}};
    for (const auto& [tag, shown] : marks) {
        engine::Node* mark = wheel->getChildByTag(tag);
        ASSERT_NE(mark, nullptr) << tag;
        EXPECT_EQ(mark->isVisible(), shown) << tag;
    }
    // The mark sits 3 below the track point of cell 17, which is 292 - 195 = 97.
    EXPECT_EQ(wheel->getChildByTag(103)->getPosition(), engine::Vec2(182.5f, 94.0f));
    EXPECT_EQ(wheel->getm_pSlidingSp2()->getPosition(), kOrigin);
    // Without tickets the background is zhuanpan_bg02.png; with at least one it changes to
    // zhuanpan_bg03.png.
    EXPECT_EQ(wheel->getChouJiangType()->getFrameName(), "zhuanpan_bg02.png");

    // The counters and the background follow the state every frame.
    m_state->m_nChoujiangNum = 3;
    m_state->setCoinsValue(99);
    tick();
    EXPECT_EQ(wheel->getChouJiangType()->getFrameName(), "zhuanpan_bg03.png");
    EXPECT_EQ(counterValue(wheel, 202), 3);
    EXPECT_EQ(counterValue(wheel, 200), 99);
}

// Order of payment: a ticket if there is one, else 5 gems, else the offer. The 3 gems are too few
// for a spin, so they must survive the ticket spin and then lead to the offer.
TEST_F(WheelTest, ATicketPaysFirstThenGemsThenTheGemOfferOpens) {
    m_state->m_nChoujiangNum = 1;
    m_state->setGemsValue(3);
    SlotMachinesLayer* wheel = openWheel();
    drawNext(5);  // coins: nothing the next payment could use
    const int clicksBefore = clicks();
    press(spinButton(wheel));
    EXPECT_EQ(m_state->m_nChoujiangNum, 0);
    EXPECT_EQ(m_state->getGemsValue(), 3);
    EXPECT_TRUE(wheel->getLogic()->getm_bRunning());
    EXPECT_EQ(clicks() - clicksBefore, 1);
    // The first spin has to finish, because a press during a run is ignored and would never reach
    // the offer.
    ASSERT_TRUE(spinToEnd(wheel));

    press(spinButton(wheel));
    auto* offer = dynamic_cast<towcoms*>(testsupport::findByClass(wheel, "towcoms"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getParent(), wheel);
    EXPECT_EQ(offer->getZOrder(), 2000);
    EXPECT_EQ(offer->getKind(), 5);
    // The wheel is both the parent and the owner of the offer.
    EXPECT_EQ(offer->getOwner(), wheel);
    EXPECT_EQ(m_state->getGemsValue(), 3);
    EXPECT_EQ(m_state->m_nChoujiangNum, 0);
    EXPECT_FALSE(wheel->getLogic()->getm_bRunning());
    EXPECT_EQ(m_state->m_aWheelCounters[4], 1) << "the refused spin is not counted";
}

TEST_F(WheelTest, FiveGemsPayWithoutATicketAndAPressWhileSpinningIsFree) {
    m_state->m_nChoujiangNum = 0;
    m_state->setGemsValue(12);
    SlotMachinesLayer* wheel = openWheel();
    // Two draws of two numbers each are scripted. The first spin uses 5 and 0, so 6 and 0 must
    // still be waiting after the second press.
    engine::Random::script({5, 0, 6, 0});
    press(spinButton(wheel));
    // No ticket, so the spin costs 5 gems: 12 - 5 = 7. The payment is saved at the press, not at
    // the landing.
    EXPECT_EQ(m_state->getGemsValue(), 7);
    EXPECT_TRUE(savedNow());
    tick(10);
    const int clicksBefore = clicks();
    press(spinButton(wheel));
    EXPECT_EQ(m_state->getGemsValue(), 7);
    EXPECT_EQ(engine::Random::scriptedLeft(), 2u) << "no second draw";
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(wheel->getLogic()->getTargetCell(), 5);
    EXPECT_EQ(m_state->m_aWheelCounters[4], 1);
}

// The wheel must know that some cell can come up before it takes a ticket or gems; otherwise the
// player would pay for a spin without a result.
TEST_F(WheelTest, ASpinIsRefusedBeforeChargingWhenNoCellCanComeUp) {
    struct Case {
        const char* name;
        std::map<std::string, int> weights;
        bool ownGuns;
    };
    // In the second case cells 0 and 10 hold guns 12 and 10, which are owned, and the weight -3 of
    // cell 5 counts like 0, so nothing is left to draw.
    const std::vector<Case> cases = {
        {"all weights 0", allWeights(0), false},
        {"only the owned guns weighted", {{"0", 9000}, {"10", 9000}, {"5", -3}}, true},
        {"no weights at all", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useWeights(c.weights);
        // One gun is owned through the bought list and the other through the unlocked list; each
        // alone must shut its cell. They stay owned in the last case, which has no weights anyway.
        if (c.ownGuns) {
            own(12);
            m_state->unClockAGun(10);
        }
        // Both 2 tickets and 20 gems would pay for a spin, so the refusal can't come from lack of
        // means.
        m_state->m_nChoujiangNum = 2;
        m_state->setGemsValue(20);
        SlotMachinesLayer* wheel = openWheel();
        clearLog();
        press(spinButton(wheel));
        EXPECT_TRUE(logContains("SlotMachinesLayer", "spin refused"));
        EXPECT_EQ(m_state->m_nChoujiangNum, 2);
        EXPECT_EQ(m_state->getGemsValue(), 20);
        EXPECT_FALSE(wheel->getLogic()->getm_bRunning());
        EXPECT_EQ(m_state->m_aWheelCounters[4], 0);
        EXPECT_EQ(testsupport::findByClass(wheel, "towcoms"), nullptr);
        // Each case opens its own wheel, so the old one goes before new weights are written.
        wheel->removeFromParent();
        tick();
    }
}

// Cells 0 and 10 are out because their guns are owned, and cell 17 has no weight. The 17 cells
// left share 17000 draws, about 1000 each. The margin of 100 is a little over three standard
// deviations, as one is about 31.
TEST_F(WheelTest, TheDrawIsProportionalToTheWeightsOfTheEligibleCells) {
    useWeights(allWeights(500));
    own(10);
    m_state->unClockAGun(12);
    SlotMachinesLayer* wheel = openWheel();
    std::array<int, 20> counts{};
    for (int i = 0; i < 17000; ++i) {
        // Asks for the draw directly, so no payment, run or prize takes part.
        const int cell = wheel->getCurBigRun2Index();
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, 20);
        ++counts[static_cast<size_t>(cell)];
    }
    for (int cell = 0; cell < 20; ++cell) {
        if (cell == 0 || cell == 10 || cell == 17) {
            EXPECT_EQ(counts[static_cast<size_t>(cell)], 0) << cell;
        } else {
            EXPECT_NEAR(counts[static_cast<size_t>(cell)], 1000, 100) << cell;
        }
    }
}

TEST_F(WheelTest, TheDrawGivesUpAtItsCapOnTheHeaviestEligibleCell) {
    // With gun 12 owned the 9000 of cell 0 doesn't count, which leaves cell 4 with 15 as the
    // heaviest and cell 19 with 10.
    useWeights({{"19", 10}, {"4", 15}, {"0", 9000}});
    own(12);  // the heaviest cell is out of reach
    SlotMachinesLayer* wheel = openWheel();
    // Every try comes up on cell 19 with a roll above its weight.
    engine::Random::script(std::vector<int>(2 * SlotMachinesLayer::kMaxDrawTries, 19));
    clearLog();
    // Each try names cell 19 with a roll of 19, which its weight of 10 never accepts. At the cap
    // the draw settles on cell 4, so it always ends and never returns a cell that is out.
    EXPECT_EQ(wheel->getCurBigRun2Index(), 4);
    // A try on a weighted cell takes two numbers, the cell and the roll. An empty script therefore
    // means exactly kMaxDrawTries tries were made.
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    EXPECT_TRUE(logContains("SlotMachinesLayer", "took cell 4"));

    // A roll under the weight is taken as it comes.
    engine::Random::script({17, 19, 9});
    // The script reads as cell 17 without a roll, then cell 19 with roll 9, which is under its
    // weight of 10. Had cell 17 taken a roll, the numbers would have shifted.
    EXPECT_EQ(wheel->getCurBigRun2Index(), 19) << "cell 17 is passed over without a roll";
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
}

// Keeps every reported cell in order, so a stop that is reported twice or not at all shows in the
// list.
struct MoverCalls : engine::Ref {
    std::vector<int> cells;
    void reached(int32_t cell) { cells.push_back(cell); }
};

// Drives the mover without a layer. From cell 5 at 325 to cell 3 at 195 is 1170 forward; one full
// round of 1300 and a braking stretch of 2600 make 5070.
TEST_F(WheelTest, TheMoverRunsFromCellFiveToCellThreeInFiveThousandSeventyPixels) {
    MoverCalls calls;
    SlotMachinesLogic mover(kOrigin, SLOT_CELL_SELECTOR(MoverCalls::reached), &calls);
    ASSERT_TRUE(mover.init());
    auto runToEnd = [&] {
        int frames = 0;
        // The frame limit turns a mover that never stops into a failed check instead of an endless
        // loop.
        while (mover.getm_bRunning() && frames < 5000) {
            mover.update(1.0f / 60);
            ++frames;
        }
        return frames;
    };
    // Zero extra rounds here; the second argument is the number of whole rounds added before the
    // braking stretch.
    mover.startRun(5, 0, 1200, 280);
    EXPECT_LT(runToEnd(), 5000);
    ASSERT_EQ(calls.cells, std::vector<int>{5});
    EXPECT_EQ(std::fmod(mover.getDistance(), 1300.0f), 325.0f);
    EXPECT_EQ(mover.getm_pSlideCurPos(), engine::Vec2(kOrigin.x + 325, kOrigin.y));

    // A new run counts from the position within the round, so the distances below are measured
    // from 325 and not from the full length of the first run.
    const float from = std::fmod(mover.getDistance(), 1300.0f);
    mover.startRun(3, 1, 1200, 280);
    mover.startRun(9, 1, 1200, 280);  // ignored while running
    EXPECT_EQ(mover.getTargetCell(), 3);
    EXPECT_EQ(mover.getStopDistance() - from, 5070.0f);
    // Braking starts two rounds before the stop: 5070 - 2600 = 2470.
    EXPECT_EQ(mover.getDecelerationStart() - from, 2470.0f);
    float last = from;
    bool forward = true;
    while (mover.getm_bRunning()) {
        mover.update(1.0f / 60);
        forward = forward && mover.getDistance() >= last;
        last = mover.getDistance();
    }
    EXPECT_TRUE(forward);
    EXPECT_EQ(calls.cells, (std::vector<int>{5, 3}));
    // The last frame has to land on the stop itself and not a bit past it. The total of 325 + 5070
    // = 5395 is 83 cells of 65, hence the zero remainder below.
    EXPECT_EQ(mover.getDistance() - from, 5070.0f);
    EXPECT_EQ(std::fmod(mover.getDistance(), 65.0f), 0.0f);
    EXPECT_EQ(mover.getSlideCurIndex(), 3);
    EXPECT_EQ(mover.getm_pSlideCurPos(), engine::Vec2(kOrigin.x + 195, kOrigin.y));

    // The same cell again goes a whole round more.
    mover.startRun(3, 0, 1200, 280);
    // The mover stands at 195, since 5395 leaves that after four rounds. The way to the same cell
    // counts as a full round instead of 0, so the wheel visibly turns even without extra rounds.
    EXPECT_EQ(mover.getStopDistance() - std::fmod(from + 5070.0f, 1300.0f), 1300.0f + 2600.0f);
}

// The edges are 455, 195, 455 and 195 long, 1300 together: right along the top, down, left along
// the bottom and up again, with y falling on the way down.
TEST_F(WheelTest, TheTrackRunsClockwiseRoundFourEdges) {
    MoverCalls calls;
    const SlotMachinesLogic mover(kOrigin, SLOT_CELL_SELECTOR(MoverCalls::reached), &calls);
    const float x0 = kOrigin.x;
    const float y0 = kOrigin.y;
    const std::vector<std::pair<float, engine::Vec2>> cases = {
        {0, {x0, y0}},
        {100, {x0 + 100, y0}},
        {455, {x0 + 455, y0}},              // cell 7
        {500, {x0 + 455, y0 - 45}},
        {650, {x0 + 455, y0 - 195}},        // cell 10
        {700, {x0 + 405, y0 - 195}},
        {1105, {x0, y0 - 195}},             // cell 17
        {1200, {x0, y0 - 100}},
        {1300, {x0, y0}},                   // a whole round: cell 0
        {1300 + 455, {x0 + 455, y0}},
        {5 * 1300 + 650, {x0 + 455, y0 - 195}},
    };
    // Distance 500 is 45 past the first corner, so y drops by 45; 1200 is 95 past cell 17 at 1105,
    // so y has climbed back to 100 below the top. Anything over a round folds back first.
    for (const auto& [distance, at] : cases) EXPECT_EQ(mover.sfdsdssd(distance), at) << distance;
}

// The amounts are changes between the start of the run and its end, not totals.
struct PrizeCase {
    int cell;
    int coins;
    int gems;
    int tickets;
    int bags;
    int gun;  // -1: none
    const char* sound;  // "" silent
};

// One wheel serves all the cells in turn, so guns won earlier stay owned in later cases. Cell 17
// is missing from the table because it never comes up.
TEST_F(WheelTest, EveryCellPaysItsPrizeWithItsSoundAndSaves) {
    const std::vector<PrizeCase> cases = {
        {0, 0, 0, 0, 0, 12, "raw/zuanshi.mp3"},   {1, 0, 0, 0, 1, -1, "raw/jinbi.mp3"},
        {2, 0, 3, 0, 0, -1, "raw/zuanshi.mp3"},   {3, 0, 0, 1, 0, -1, ""},
        {4, 0, 68, 0, 0, -1, "raw/zuanshi.mp3"},  {5, 12688, 0, 0, 0, -1, "raw/jinbi.mp3"},
        {6, 0, 4, 0, 0, -1, "raw/zuanshi.mp3"},   {7, 0, 0, 0, 0, 16, ""},
        {8, 0, 18, 0, 0, -1, "raw/zuanshi.mp3"},  {9, 0, 0, 1, 0, -1, ""},
        {10, 0, 0, 0, 0, 10, ""},                 {11, 0, 3, 0, 0, -1, "raw/zuanshi.mp3"},
        {12, 1688, 0, 0, 0, -1, "raw/jinbi.mp3"}, {13, 0, 0, 0, 1, -1, "raw/jinbi.mp3"},
        {14, 6088, 0, 0, 0, -1, "raw/jinbi.mp3"}, {15, 0, 5, 0, 0, -1, "raw/zuanshi.mp3"},
        {16, 1688, 0, 0, 0, -1, "raw/jinbi.mp3"}, {18, 0, 1, 0, 0, -1, "raw/zuanshi.mp3"},
        {19, 2088, 0, 0, 0, -1, "raw/jinbi.mp3"},
    };
    SlotMachinesLayer* wheel = openWheel();
    for (const PrizeCase& c : cases) {
        SCOPED_TRACE(c.cell);
        // A fresh ticket for each spin keeps the gems out of the payment.
        m_state->m_nChoujiangNum = 1;
        drawNext(c.cell);
        press(spinButton(wheel));
        ASSERT_TRUE(wheel->getLogic()->getm_bRunning());
        // These values are taken after the press, so the ticket already spent and the click
        // already played don't show up in the differences. The cells that pay a ticket thus give a
        // clean +1.
        const int coins = m_state->getCoinsValue();
        const int gems = m_state->getGemsValue();
        const int tickets = m_state->m_nChoujiangNum;
        const int bags = m_state->m_nFuhuoNum;
        const size_t boughtGuns = m_state->m_vBoughtGuns.size();
        const size_t effects = playedCount();
        ASSERT_TRUE(spinToEnd(wheel));
        EXPECT_EQ(m_state->getCoinsValue() - coins, c.coins);
        EXPECT_EQ(m_state->getGemsValue() - gems, c.gems);
        EXPECT_EQ(m_state->m_nChoujiangNum - tickets, c.tickets);
        EXPECT_EQ(m_state->m_nFuhuoNum - bags, c.bags);
        if (c.gun >= 0) {
            // A gun won goes into both lists, once in each.
            EXPECT_EQ(guns(m_state->m_vBoughtGuns, c.gun), 1);
            EXPECT_EQ(guns(m_state->m_vUnClockGuns, c.gun), 1);
        } else {
            EXPECT_EQ(m_state->m_vBoughtGuns.size(), boughtGuns);
        }
        const auto& all = engine::AudioEngine::getInstance()->playedEffectPaths();
        const std::vector<std::string> after(all.begin() + static_cast<long>(effects), all.end());
        EXPECT_EQ(after, std::string(c.sound).empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.sound});
        EXPECT_TRUE(savedNow());
        // The frame must rest on the cell that was paid, for example 7 x 65 = 455 for cell 7,
        // however many rounds came before.
        EXPECT_EQ(wheel->getm_pSlidingSp2()->getPosition(), wheel->getLogic()->sfdsdssd(65.0f * c.cell));
        EXPECT_NE(testsupport::findByClass(wheel, "ParticleSystem"), nullptr);
    }
    // The guns won show their marks.
    EXPECT_TRUE(wheel->getChildByTag(102)->isVisible());
    EXPECT_TRUE(wheel->getChildByTag(104)->isVisible());
    EXPECT_TRUE(wheel->getChildByTag(105)->isVisible());
    // Gun 17 can't be won here, so its mark stays hidden while the other three show.
    EXPECT_FALSE(wheel->getChildByTag(103)->isVisible());
}

// Cell 7 can still come up when gun 16 is owned, unlike cells 0 and 10. Landing there must leave
// one entry in each list and pay no substitute.
TEST_F(WheelTest, AGunAlreadyOwnedIsNotAddedAgain) {
    own(16);
    m_state->unClockAGun(16);
    m_state->m_nChoujiangNum = 1;
    const int coins = m_state->getCoinsValue();
    SlotMachinesLayer* wheel = openWheel();
    drawNext(7);
    press(spinButton(wheel));
    ASSERT_TRUE(spinToEnd(wheel));
    EXPECT_EQ(guns(m_state->m_vBoughtGuns, 16), 1);
    EXPECT_EQ(guns(m_state->m_vUnClockGuns, 16), 1);
    EXPECT_EQ(m_state->getCoinsValue(), coins) << "the gatling cell pays nothing else";
}

// Slot 4 counts the spin first and the limits are tested on the new count. Slot 8 steps with a
// store purchase and more than 20 spins; slot 9 with four purchases or two packs and more than
// 100. So 19 becomes 20 and does nothing, while 20 becomes 21 and steps. Owning gun 10 sets slot 8
// to 0, and gun 17 does the same for slot 9.
TEST_F(WheelTest, SpinCountersFollowThePurchases) {
    struct Case {
        const char* name;
        int stores, packs, spins;
        bool gun10, gun17;
        int spinsAfter, regularAfter, bigAfter;
    };
    // Counters 8 and 9 start at 7 and 9, so a step and a reset both show.
    const std::vector<Case> cases = {
        {"no store purchase", 0, 0, 20, false, false, 21, 7, 9},
        {"a purchase, past 20 spins", 1, 0, 20, false, false, 21, 8, 9},
        {"a purchase, 20 spins", 1, 0, 19, false, false, 20, 7, 9},
        {"four purchases, past 100", 4, 0, 100, false, false, 101, 8, 10},
        {"three purchases, past 100", 3, 0, 100, false, false, 101, 8, 9},
        {"two packs, past 100", 0, 2, 100, false, false, 101, 7, 10},
        {"two packs, 100", 0, 2, 99, false, false, 100, 7, 9},
        {"gun 10 bought", 4, 0, 100, true, false, 101, 0, 10},
        {"gun 17 bought", 4, 0, 100, false, true, 101, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t* counters = m_state->m_aWheelCounters;
        counters[0] = c.stores;
        counters[2] = c.packs;
        counters[4] = c.spins;
        counters[8] = 7;
        counters[9] = 9;
        // The list starts over in each case, or a gun from an earlier row would keep resetting its
        // counter.
        m_state->m_vBoughtGuns = {0};
        if (c.gun10) own(10);
        if (c.gun17) own(17);
        m_state->m_nChoujiangNum = 1;
        SlotMachinesLayer* wheel = openWheel();
        // Cell 2 pays gems only, so the prize can't add a gun and change what the counters depend
        // on.
        drawNext(2);
        press(spinButton(wheel));
        // Read while the wheel is still turning: the counters move with the payment, not with the
        // landing.
        EXPECT_EQ(counters[4], c.spinsAfter);
        EXPECT_EQ(counters[8], c.regularAfter);
        EXPECT_EQ(counters[9], c.bigAfter);
        EXPECT_EQ(counters[0], c.stores);
        EXPECT_EQ(counters[2], c.packs);
        EXPECT_TRUE(savedNow());
        // The run ends before the wheel is removed, so no prize is left over for the next case.
        ASSERT_TRUE(spinToEnd(wheel));
        wheel->removeFromParent();
        tick();
    }
}

// The prize belongs to the player from the draw on. A close during the run pays it at once, and
// the stop that would have come later must not pay it again.
TEST_F(WheelTest, ClosingDuringASpinPaysTheDrawnPrizeOnceAndSaves) {
    struct Case {
        const char* name;
        float leftOfStop;  // the close comes when the frame is this near its stop
    };
    for (const Case& c : {Case{"early in the run", 4000.0f}, Case{"just before the stop", 8.0f}}) {
        SCOPED_TRACE(c.name);
        m_state->m_nChoujiangNum = 1;
        m_state->setGemsValue(40);
        SlotMachinesLayer* wheel = openWheel();
        drawNext(5);
        press(spinButton(wheel));
        SlotMachinesLogic* mover = wheel->getLogic();
        // Waits by the distance left and not by time, so the second case closes within the last 8
        // pixels while the mover is still running.
        ASSERT_TRUE(tickUntil([&] { return mover->getStopDistance() - mover->getDistance() <= c.leftOfStop; }, 3600));
        ASSERT_TRUE(mover->getm_bRunning());
        const int coins = m_state->getCoinsValue();
        clearLog();
        press(closeButton(wheel));
        EXPECT_EQ(m_state->getCoinsValue(), coins + 12688);
        EXPECT_TRUE(savedNow());
        EXPECT_EQ(logCount("prize of cell 5 paid"), 1);
        // No spin starts once the close is pressed.
        press(spinButton(wheel));
        // The 40 gems would have paid for another spin, so it is the pressed close that holds it
        // back.
        EXPECT_EQ(m_state->m_nChoujiangNum, 0);
        EXPECT_EQ(m_state->getGemsValue(), 40);
        tick(4);
        EXPECT_NE(testsupport::findByClass(m_screen, "SlotMachinesLayer"), nullptr);
        // At 60 frames a second 0.1 s is 6 frames: after 4 the layer is still there, after 7 it is
        // gone.
        tick(3);
        EXPECT_EQ(testsupport::findByClass(m_screen, "SlotMachinesLayer"), nullptr) << "gone 0.1 s after the close";
        // Ten more seconds, far longer than the rest of the run, give a late stop the chance to
        // pay a second time.
        tick(600);
        EXPECT_EQ(m_state->getCoinsValue(), coins + 12688);
        EXPECT_EQ(logCount("prize of cell 5 paid"), 1);
    }
}

// Counterpart to the close during a spin: with no prize drawn, the close must not find anything to
// pay, not even one left from before.
TEST_F(WheelTest, ClosingWhileIdlePaysNothing) {
    SlotMachinesLayer* wheel = openWheel();
    const int coins = m_state->getCoinsValue();
    const int gems = m_state->getGemsValue();
    const int clicksBefore = clicks();
    press(closeButton(wheel));
    EXPECT_EQ(clicks() - clicksBefore, 1);
    tick(7);
    EXPECT_EQ(testsupport::findByClass(m_screen, "SlotMachinesLayer"), nullptr);
    EXPECT_EQ(m_state->getCoinsValue(), coins);
    EXPECT_EQ(m_state->getGemsValue(), gems);
    EXPECT_FALSE(logContains("paid"));
}

}  // namespace
}  // namespace shoptest
