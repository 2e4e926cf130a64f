#pragma once
// The HUD's stick callbacks to the battle layer, each given the HUD first. The last three come
// only in the twin-stick control mode; the two point forms are declared but never called.
#include <cstdint>

#include "engine/core/Geometry.h"

class HudLayer;

class SimpleDPadDelegate {
public:
    virtual ~SimpleDPadDelegate() = default;
    virtual void didChangeDirectionTo(HudLayer* hud, int32_t direction, float radians) = 0;
    virtual void isHoldingDirection(HudLayer* hud, int32_t direction, float radians) = 0;
    virtual void simpleDPadTouchEnded(HudLayer* hud) = 0;
    virtual void didChangeShootingDir(HudLayer* hud, const engine::Vec2& point) = 0;
    virtual void isHoldingShooting(HudLayer* hud, const engine::Vec2& point) = 0;
    virtual void stopShooting(HudLayer* hud) = 0;
    virtual void didChangeShootingDir(HudLayer* hud, float radians) = 0;
    virtual void isHoldingShooting(HudLayer* hud, float radians) = 0;
};
