#pragma once
// The lucky wheel's mover: the highlight frame's place on the 20-cell track (65 px a cell, 1300 px
// round, clockwise from the top-left corner), a run at constant speed to the deceleration start,
// then a braking stretch of two rounds that ends exactly on the target cell and calls back.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

// The prize callback: a member of the target object, given the cell reached.
using SEL_SlotCellHandler = void (engine::Ref::*)(int32_t);
#define SLOT_CELL_SELECTOR(member) static_cast<SEL_SlotCellHandler>(&member)

class SlotMachinesLogic {
public:
    static constexpr int kCellNum = 20;
    static constexpr float kCellLength = 65.0f;
    static constexpr float kTrackLength = kCellNum * kCellLength;
    // The braking stretch after the deceleration start, and how near its end counts as arrived.
    static constexpr float kBrakeLength = 2.0f * kTrackLength;
    static constexpr float kArriveSlack = 5.0f;

    SlotMachinesLogic(const engine::Vec2& origin, SEL_SlotCellHandler callback, engine::Ref* target);

    virtual engine::Vec2 getm_pSlideCurPos() const { return m_pSlideCurPos; }
    virtual void setm_pSlideCurPos(const engine::Vec2& pos) { m_pSlideCurPos = pos; }
    virtual bool getm_bRunning() const { return m_bRunning; }
    virtual void setm_bRunning(bool running) { m_bRunning = running; }
    virtual ~SlotMachinesLogic() = default;
    virtual bool init() { return true; }

    // Ignored while running.
    void startRun(int32_t targetCell, int extraLoops, float speed, float deceleration);
    void update(float dt);
    // The cell nearest the travelled distance (half a cell rounds up).
    int getSlideCurIndex() const;
    // The frame's place on the track for a travelled distance.
    engine::Vec2 sfdsdssd(float distance) const;

    int32_t getTargetCell() const { return m_nTargetCell; }
    float getDistance() const { return m_fDistance; }
    float getStopDistance() const { return m_fStopDistance; }
    float getDecelerationStart() const { return m_fDecelerationStart; }
    float getCurSpeed() const { return m_fCurSpeed; }

private:
    static float withinOneRound(float distance);

    engine::Vec2 m_pSlideCurPos;
    bool m_bRunning = false;
    int32_t m_nTargetCell = 0;
    engine::Vec2 m_tOrigin;
    float m_fDeceleration = 0.0f;
    float m_fStartSpeed = 0.0f;
    float m_fCurSpeed = 0.0f;
    float m_fDecelerationStart = 0.0f;
    float m_fStopDistance = 0.0f;
    float m_fDistance = 0.0f;
    SEL_SlotCellHandler m_pCallback = nullptr;
    engine::Ref* m_pTarget = nullptr;  // the dialog that owns this mover
};
