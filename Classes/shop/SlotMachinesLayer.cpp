/*
 * Runs a prize wheel whose outcome is fixed before anything moves. A press on the spin button
 * takes a ticket or gems, draws a cell by weight and hands it to the mover, which animates the
 * frame and calls fun2 on arrival to pay. The owed-prize flag links the two halves: it is raised
 * once the run starts and cleared by the first fun2 call, whether that comes from the mover or
 * from closing the layer. Balances and owned guns live in the shared game state, which is saved
 * after the payment and again after the prize.
 */
#include "shop/SlotMachinesLayer.h"

#include <algorithm>
#include <vector>

#include "app/MusicHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "shop/SlotMachinesLogic.h"
#include "shop/towcoms.h"
#include "state/GameRandom.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "SlotMachinesLayer";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kGemSound = "raw/zuanshi.mp3";
constexpr const char* kCoinSound = "raw/jinbi.mp3";
constexpr const char* kTicketBackground = "zhuanpan_bg03.png";
constexpr const char* kGemBackground = "zhuanpan_bg02.png";
constexpr const char* kPrizeParticle = "particle/slotlayerget.plist";
// Centre of cell 0, the top left corner; the mover measures its path from here.
const engine::Vec2 kTrackOrigin{182.5f, 292.0f};
constexpr float kCloseSeconds = 0.1f;
constexpr float kSpinSpeed = 1200.0f;
constexpr float kSpinDeceleration = 280.0f;
constexpr int kSpinExtraLoops = 1;

// Counters of the game state's wheel record.
constexpr int kStorePurchases = 0;
// Like its neighbours, an index into m_aWheelCounters, so changing a number would redirect the
// count to another slot.
constexpr int kPackPurchases = 2;
constexpr int kSpins = 4;
constexpr int kRegularSpins = 8;
constexpr int kBigSpenderSpins = 9;

using Kind = WheelPrize::Kind;
// The position in the table is the cell number on the track, so reordering rows moves prizes. The
// first field is the key looked up in the weights file; the cell with a null key is part of the
// track but is never drawn.
const std::array<WheelPrize, SlotMachinesLayer::kCellNum> kPrizes = {{
    {"0", 12, Kind::Gun, 12, kGemSound},
    {"1", -1, Kind::RevivalBag, 1, kCoinSound},
    {"2", -1, Kind::Gems, 3, kGemSound},
    {"3", -1, Kind::LotteryTicket, 1, nullptr},
    {"4", -1, Kind::Gems, 68, kGemSound},
    {"5", -1, Kind::Coins, 12688, kCoinSound},
    {"6", -1, Kind::Gems, 4, kGemSound},
    {"7", -1, Kind::Gun, UISetLayerb::kGatling, nullptr},
    {"8", -1, Kind::Gems, 18, kGemSound},
    {"9", -1, Kind::LotteryTicket, 1, nullptr},
    {"10", 10, Kind::Gun, 10, nullptr},
    {"11", -1, Kind::Gems, 3, kGemSound},
    {"12", -1, Kind::Coins, 1688, kCoinSound},
    {"13", -1, Kind::RevivalBag, 1, kCoinSound},
    {"14", -1, Kind::Coins, 6088, kCoinSound},
    {"15", -1, Kind::Gems, 5, kGemSound},
    {"16", -1, Kind::Coins, 1688, kCoinSound},
    {nullptr, -1, Kind::Gun, UISetLayerb::kRocketLauncher, nullptr},
    {"18", -1, Kind::Gems, 1, kGemSound},
    {"19", -1, Kind::Coins, 2088, kCoinSound},
}};

// The owned-gun marks: (tag, gun, position).
struct GunMark {
    int tag;
    int gun;
    engine::Vec2 position;
};
// The marks lie on the four corner cells 0, 7, 10 and 17, whose prizes are these guns. Moving a
// gun to another cell in the prize table means changing its mark here too.
const std::array<GunMark, 4> kGunMarks = {{
    {102, 12, {182.5f, 292.0f}},
    {104, UISetLayerb::kGatling, {640.0f, 292.0f}},
    {105, 10, {640.0f, 94.0f}},
    {103, UISetLayerb::kRocketLauncher, {182.5f, 94.0f}},
}};

// Keeps a gun from being listed twice when it is already owned or unlocked.
void addOnce(std::vector<int32_t>& guns, int32_t gun) {
    if (std::find(guns.begin(), guns.end(), gun) == guns.end()) guns.push_back(gun);
}

}  // namespace

const std::array<WheelPrize, SlotMachinesLayer::kCellNum>& SlotMachinesLayer::prizeTable() {
    return kPrizes;
}

SlotMachinesLayer::SlotMachinesLayer() = default;
SlotMachinesLayer::~SlotMachinesLayer() = default;

bool SlotMachinesLayer::init() {
    if (!DiTranslation::init()) return false;
    scheduleUpdate();
    m_dWeights = engine::FileUtils::getInstance()->getValueMapFromFile(kWeightsFile);
    engine::logf(engine::LogLevel::Info, kTag, "s%d", 1);

    dialogpieces::addShade(this, 150, 900.0f, 600.0f, -2);
    setChouJiangType(dialogpieces::addPicture(this, kTag, kGemBackground, {413.0f, 144.0f}, 0));
    dialogpieces::addPicture(this, kTag, "zhuanpan_bg.png", {407.0f, 231.0f}, -1);

    SpriteButton* close = dialogpieces::addButton(this, kTag, "zhuanpan_an_guanbi.png", {722.0f, 424.0f}, 0, this,
                                                  ENGINE_MENU_SELECTOR(SlotMachinesLayer::onExitBtnPressed), true);
    SpriteButton* spin = dialogpieces::addButton(this, kTag, "zhuanpan_an_kaishi.png", {407.5f, 204.0f}, 0, this,
                                                 ENGINE_MENU_SELECTOR(SlotMachinesLayer::onAdvancedBtnPressed), true);
    if (close) addDelegate(close, nullptr);
    if (spin) addDelegate(spin, nullptr);
    engine::logf(engine::LogLevel::Info, kTag, "%d", 2);

    setm_pSlidingSp2(dialogpieces::addPicture(this, kTag, "zhuanpan_biankuang.png", kTrackOrigin, 1));
    // Must exist before the first update or button press, since both use m_pLogic without a null
    // check. It starts from the same origin as the frame sprite, so the two agree before any spin.
    m_pLogic = std::make_unique<SlotMachinesLogic>(kTrackOrigin, SLOT_CELL_SELECTOR(SlotMachinesLayer::fun2), this);
    m_pLogic->init();

    // All marks start hidden and are found again by tag; updateGunShow then reveals those of guns
    // already bought.
    for (const GunMark& mark : kGunMarks) {
        if (engine::Sprite* sprite = dialogpieces::addPicture(this, kTag, "yihuode.png", mark.position, 2)) {
            sprite->setTag(mark.tag);
            sprite->setVisible(false);
        }
    }
    updateGunShow();
    engine::logf(engine::LogLevel::Info, kTag, "%d", 3);

    m_pCoins = addCounter("pic/zi_11x16.png", {260.0f, 407.0f}, 200);
    m_pGems = addCounter("pic/zi_11x16_lan.png", {392.0f, 407.0f}, 201);
    engine::logf(engine::LogLevel::Info, kTag, "%d", 5);
    m_pTickets = addCounter("pic/zi_11x16.png", {494.0f, 407.0f}, 202);
    engine::logf(engine::LogLevel::Info, kTag, "%d", 6);
    updateCoinsValue();

    dialogpieces::popIn(this);
    engine::logInfo(kTag, "slotlayer init down");
    return true;
}

UILoadingi* SlotMachinesLayer::addCounter(const char* atlas, const engine::Vec2& position, int tag) {
    UILoadingi* counter = UILoadingi::create("09", atlas, 11, 16, '0', false);
    if (!counter) return nullptr;
    // Anchored at the left edge, so a longer number grows to the right and its first digit stays
    // put.
    counter->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
    counter->setPosition(position);
    counter->setTag(tag);
    addChild(counter, 2);
    return counter;
}

// The mover goes first because its step may end the run and pay through fun2; the counters, frame
// and background set afterwards then show the result in the same frame.
void SlotMachinesLayer::update(float dt) {
    m_pLogic->update(dt);
    updateCoinsValue();
    if (m_pSlidingSp2) m_pSlidingSp2->setPosition(m_pLogic->getm_pSlideCurPos());
    if (m_pChouJiangType)
        m_pChouJiangType->setSpriteFrame(UISetLayerb::shared()->m_nChoujiangNum >= 1 ? kTicketBackground
                                                                                    : kGemBackground);
}

// Called on every update, so balance changes made outside this layer also show up.
void SlotMachinesLayer::updateCoinsValue() {
    const UISetLayerb* state = UISetLayerb::shared();
    if (m_pCoins) m_pCoins->setValue(state->getCoinsValue(), true);
    if (m_pGems) m_pGems->setValue(state->getGemsValue(), true);
    if (m_pTickets) m_pTickets->setValue(state->m_nChoujiangNum, true);
}

// Only reveals marks and never hides one, which suffices while bought guns stay bought.
void SlotMachinesLayer::updateGunShow() {
    const UISetLayerb* state = UISetLayerb::shared();
    for (const GunMark& mark : kGunMarks)
        if (state->isGunHasBuy(mark.gun))
            if (engine::Node* sprite = getChildByTag(mark.tag)) sprite->setVisible(true);
}

void SlotMachinesLayer::onAdvancedBtnPressed(engine::Ref*) {
    if (m_bClosing || m_pLogic->getm_bRunning()) return;
    // A table in which nothing can come up would hold the draw for ever: refuse before charging.
    if (!canDrawAnyCell()) {
        engine::logWarn(kTag, "no prize cell can be drawn from luck.plist: spin refused");
        return;
    }
    UISetLayerb* state = UISetLayerb::shared();
    // A ticket is used before gems: with 1 ticket and 50 gems the spin leaves 0 tickets and 50
    // gems.
    if (state->m_nChoujiangNum >= 1) {
        --state->m_nChoujiangNum;
    } else if (state->getGemsValue() >= kSpinGemPrice) {
        state->alterGemsNum(-kSpinGemPrice);
    } else {
        // With neither a ticket nor enough gems the offer opens and the press ends here: nothing
        // is drawn, counted or saved.
        if (towcoms* offer = towcoms::create(kGemOfferKind, this)) addChild(offer, kGemOfferDepth);
        return;
    }

    // The draw comes after payment, and the mover only receives its result. The flag below must be
    // set for this run, or fun2 would ignore the arrival.
    m_pLogic->startRun(getCurBigRun2Index(), kSpinExtraLoops, kSpinSpeed, kSpinDeceleration);
    m_bPrizeOwed = true;

    int32_t* counters = state->m_aWheelCounters;
    ++counters[kSpins];
    // Tests the count already raised for this spin, so with a store purchase the 21st spin is the
    // first to count here; the next condition likewise begins at the 101st.
    if (counters[kSpins] > 20 && counters[kStorePurchases] > 0) ++counters[kRegularSpins];
    if ((counters[kStorePurchases] > 3 || counters[kPackPurchases] > 1) && counters[kSpins] > 100)
        ++counters[kBigSpenderSpins];
    // Resets come after the increments, so owning the gun leaves its counter at 0 even if this
    // spin just raised it.
    if (state->isGunHasBuy(10)) counters[kRegularSpins] = 0;
    if (state->isGunHasBuy(UISetLayerb::kRocketLauncher)) counters[kBigSpenderSpins] = 0;

    MusicHelper::shared()->playEffect(kClick);
    GameRecord::SaveGameProgress();
}

// Decides by key and gun ownership alone and ignores the weight. Cell 0, for example, drops out
// once gun 12 is either unlocked or bought.
bool SlotMachinesLayer::isCellEligible(int cell) const {
    if (cell < 0 || cell >= kCellNum) return false;
    const WheelPrize& prize = kPrizes[static_cast<size_t>(cell)];
    if (!prize.weightKey) return false;
    if (prize.drawOnlyWithoutGun < 0) return true;
    const UISetLayerb* state = UISetLayerb::shared();
    return !state->isGunHasUnClock(prize.drawOnlyWithoutGun) && !state->isGunHasBuy(prize.drawOnlyWithoutGun);
}

// An invalid cell, a null key and a key absent from the file all give 0, which the draw treats as
// no chance.
int SlotMachinesLayer::weightOfCell(int cell) const {
    if (cell < 0 || cell >= kCellNum) return 0;
    const char* key = kPrizes[static_cast<size_t>(cell)].weightKey;
    return key ? m_dWeights.intFor(key, 0) : 0;
}

bool SlotMachinesLayer::canDrawAnyCell() const {
    for (int cell = 0; cell < kCellNum; ++cell)
        if (isCellEligible(cell) && weightOfCell(cell) > 0) return true;
    return false;
}

// Picks a cell evenly, then accepts it with a chance of weight in 10000, so a cell of weight 500
// comes up five times as often as one of 100. Rejected or ineligible picks start over with a new
// cell, which leaves the ratios among the remaining cells unchanged. A weight of 10000 or more
// accepts every time.
int SlotMachinesLayer::getCurBigRun2Index() {
    for (int tries = 0; tries < kMaxDrawTries; ++tries) {
        const int cell = gameRand() % kCellNum;
        if (!kPrizes[static_cast<size_t>(cell)].weightKey) continue;
        const int weight = weightOfCell(cell);
        const int r = gameRand() % 10000;
        if (r < weight && isCellEligible(cell)) return cell;
    }
    // Weights far too small to come up in time: the heaviest cell the player may still win.
    int best = -1;
    // Equal weights keep the lower cell number. The result would be -1 with no eligible cell,
    // which the check before payment rules out.
    for (int cell = 0; cell < kCellNum; ++cell)
        if (isCellEligible(cell) && (best < 0 || weightOfCell(cell) > weightOfCell(best))) best = cell;
    engine::logf(engine::LogLevel::Warn, kTag, "no cell accepted in %d draws: took cell %d", kMaxDrawTries, best);
    return best;
}

// Pays at most once per spin: the flag is cleared before anything is granted, so a second call
// returns at once.
void SlotMachinesLayer::fun2(int32_t cell) {
    if (!m_bPrizeOwed) return;
    m_bPrizeOwed = false;
    if (m_pSlidingSp2) m_pSlidingSp2->setPosition(m_pLogic->getm_pSlideCurPos());
    if (cell >= 0 && cell < kCellNum) {
        const WheelPrize& prize = kPrizes[static_cast<size_t>(cell)];
        UISetLayerb* state = UISetLayerb::shared();
        switch (prize.kind) {
            case Kind::Gun:
                // A won gun enters both lists, so it counts as unlocked as well as bought.
                addOnce(state->m_vBoughtGuns, prize.amount);
                addOnce(state->m_vUnClockGuns, prize.amount);
                break;
            case Kind::RevivalBag: state->m_nFuhuoNum += prize.amount; break;
            case Kind::Gems: state->alterGemsNum(prize.amount); break;
            case Kind::LotteryTicket: state->m_nChoujiangNum += prize.amount; break;
            case Kind::Coins: state->alterCoinsNum(prize.amount, false); break;
        }
        if (prize.sound) MusicHelper::shared()->playEffect(prize.sound);
        engine::logf(engine::LogLevel::Info, kTag, "prize of cell %d paid", cell);
    }
    // Refreshed here as well because a close calls fun2 outside update.
    updateCoinsValue();
    updateGunShow();
    // Follows the grant so that the save includes the prize.
    GameRecord::SaveGameProgress();
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::create(kPrizeParticle)) {
        sparks->setAutoRemoveOnFinish(true);
        sparks->setPosition(m_pLogic->getm_pSlideCurPos());
        addChild(sparks, 10);
    }
}

void SlotMachinesLayer::onExitBtnPressed(engine::Ref*) {
    if (m_bClosing) return;
    // Blocks further spins and a second close while the layer fades out.
    m_bClosing = true;
    MusicHelper::shared()->playEffect(kClick);
    // The spin was paid and its cell drawn when it began: closing hands the prize over now.
    if (m_bPrizeOwed) {
        // Stops the mover first so it cannot go on to arrive during the fade; the target cell set
        // by startRun is still readable.
        m_pLogic->setm_bRunning(false);
        fun2(m_pLogic->getTargetCell());
    }
    fadeOutAndRemove(kCloseSeconds);
}
