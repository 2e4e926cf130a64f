/*
 * Moves a point round a rectangular track and reports when it arrives. startRun turns a target
 * cell into two distances, where braking begins and where the run ends; update advances one
 * travelled distance through cruising, braking and arrival, and sfdsdssd converts it to a screen
 * position.
 */
#include "shop/SlotMachinesLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Log.h"

namespace {
constexpr const char* kTag = "SlotMachinesLogic";
}

SlotMachinesLogic::SlotMachinesLogic(const engine::Vec2& origin, SEL_SlotCellHandler callback, engine::Ref* target)
    : m_pSlideCurPos(origin), m_tOrigin(origin), m_pCallback(callback), m_pTarget(target) {}

// A full round stays as it is: 1300 gives 1300, while 1365 gives 65.
float SlotMachinesLogic::withinOneRound(float distance) {
    while (distance > kTrackLength) distance -= kTrackLength;
    return distance;
}

void SlotMachinesLogic::startRun(int32_t targetCell, int extraLoops, float speed, float deceleration) {
    m_fDistance = withinOneRound(m_fDistance);
    if (m_bRunning) return;
    m_nTargetCell = targetCell;
    m_fStartSpeed = speed;
    m_fCurSpeed = speed;
    m_fDeceleration = deceleration;
    m_bRunning = true;

    // With cells of 65, going from cell 18 to cell 3 is 130 + 195 = 325 ahead; a target equal to
    // the current cell costs a whole round.
    const int current = getSlideCurIndex();
    float ahead = 0.0f;
    if (targetCell > current) {
        ahead = static_cast<float>(targetCell - current) * kCellLength;
    } else if (targetCell == current) {
        ahead = kTrackLength;
    } else {
        ahead = (kTrackLength - static_cast<float>(current) * kCellLength) + static_cast<float>(targetCell) * kCellLength;
    }
    m_fDecelerationStart = ahead + m_fDistance + static_cast<float>(extraLoops) * kTrackLength;
    m_fStopDistance = m_fDecelerationStart + kBrakeLength;
}

void SlotMachinesLogic::update(float dt) {
    if (!m_bRunning) return;
    if (m_fDistance < m_fDecelerationStart) {
        m_fDistance += m_fCurSpeed * dt;
        engine::logDebug(kTag, "1");
    } else if (m_fDistance < m_fStopDistance - kArriveSlack) {
        float speed = m_fCurSpeed - m_fDeceleration * dt;
        // The maximum stops a negative step from moving the frame backwards. If speed runs out
        // with 35 left at deceleration 280, the restart speed is sqrt(2 * 280 * 35) = 140.
        m_fDistance = std::max(m_fDistance, m_fDistance + dt * speed - 0.5f * m_fDeceleration * dt * dt);
        // Braking can run out of speed short of the stop: a fresh speed that just reaches it.
        if (speed <= 0.0f) speed = std::sqrt(2.0f * m_fDeceleration * (m_fStopDistance - m_fDistance));
        m_fCurSpeed = speed;
        engine::logDebug(kTag, "2");
    } else {
        // State and position are final before the callback, which reads the position.
        m_bRunning = false;
        m_fDistance = m_fStopDistance;
        m_pSlideCurPos = sfdsdssd(m_fDistance);
        engine::logDebug(kTag, "3");
        if (m_pTarget && m_pCallback) (m_pTarget->*m_pCallback)(m_nTargetCell);
        return;
    }
    m_pSlideCurPos = sfdsdssd(m_fDistance);
}

int SlotMachinesLogic::getSlideCurIndex() const {
    // 32 px ahead: a frame past the middle of a cell counts as on the next one.
    return static_cast<int>(withinOneRound(m_fDistance + 32.0f) / kCellLength);
}

// Runs right, down, left and up: distance 780 is cell 12, at x0 + 325, y0 - 195.
engine::Vec2 SlotMachinesLogic::sfdsdssd(float distance) const {
    const float d = withinOneRound(distance);
    const int cell = static_cast<int>(d / kCellLength);
    const float x0 = m_tOrigin.x;
    const float y0 = m_tOrigin.y;
    if (cell < 7) return {x0 + d, y0};
    if (cell < 10) return {x0 + 455.0f, y0 - (d - 455.0f)};
    if (cell < 17) return {x0 + 455.0f - (d - 650.0f), y0 - 195.0f};
    // The left edge up to the start; a full round (1300) is the start itself.
    return {x0, y0 - (kTrackLength - d)};
}
