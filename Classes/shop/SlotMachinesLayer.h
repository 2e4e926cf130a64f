#pragma once
// The lucky wheel over the chapter and level screens: twenty prize cells round a track, a spin for
// one lottery ticket or 5 gems. The prize cell is drawn from the weights of "luck.plist" when the
// spin starts; the mover then runs the highlight frame to that cell and the prize is paid and saved.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Value.h"
#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SlotMachinesLogic;
class UILoadingi;

// What one cell pays.
struct WheelPrize {
    enum class Kind { Gun, RevivalBag, Gems, LotteryTicket, Coins };
    const char* weightKey;  // null: the cell is never drawn
    int drawOnlyWithoutGun;  // drawn only while this gun is neither unlocked nor bought; -1 always
    Kind kind;
    int32_t amount;     // the gun for Kind::Gun
    const char* sound;  // null: silent
};

class SlotMachinesLayer : public DiTranslation {
public:
    static constexpr int kCellNum = 20;
    static constexpr const char* kWeightsFile = "luck.plist";
    static constexpr int kSpinGemPrice = 5;
    static constexpr int kGemOfferKind = 5;
    static constexpr int kGemOfferDepth = 2000;
    // The rejection draw gives up after this many tries and takes the heaviest eligible cell.
    static constexpr int kMaxDrawTries = 1000000;
    static const std::array<WheelPrize, kCellNum>& prizeTable();

    ENGINE_CREATE_FUNC(SlotMachinesLayer)
    ~SlotMachinesLayer() override;

    virtual engine::Sprite* getm_pSlidingSp2() const { return m_pSlidingSp2; }
    virtual void setm_pSlidingSp2(engine::Sprite* sprite) { m_pSlidingSp2 = sprite; }
    virtual engine::Sprite* getChouJiangType() const { return m_pChouJiangType; }
    virtual void setChouJiangType(engine::Sprite* sprite) { m_pChouJiangType = sprite; }

    bool init() override;
    void update(float dt) override;

    void onAdvancedBtnPressed(engine::Ref* sender);
    void onExitBtnPressed(engine::Ref* sender);
    // The draw: a cell by its weight among the cells the player may still win.
    int getCurBigRun2Index();
    // Pays the cell's prize (the mover's callback).
    void fun2(int32_t cell);
    void updateCoinsValue();
    void updateGunShow();

    // Some cell may be drawn: eligible and of positive weight.
    bool canDrawAnyCell() const;
    bool isCellEligible(int cell) const;
    int weightOfCell(int cell) const;

    // For tests.
    SlotMachinesLogic* getLogic() const { return m_pLogic.get(); }
    bool isClosing() const { return m_bClosing; }

protected:
    SlotMachinesLayer();

private:
    UILoadingi* addCounter(const char* atlas, const engine::Vec2& position, int tag);

    std::unique_ptr<SlotMachinesLogic> m_pLogic;
    engine::ValueMap m_dWeights;
    engine::Sprite* m_pSlidingSp2 = nullptr;
    engine::Sprite* m_pChouJiangType = nullptr;
    UILoadingi* m_pCoins = nullptr;
    UILoadingi* m_pGems = nullptr;
    UILoadingi* m_pTickets = nullptr;
    // Set from the payment to the grant: a close in between pays the drawn prize itself.
    bool m_bPrizeOwed = false;
    bool m_bClosing = false;
};
