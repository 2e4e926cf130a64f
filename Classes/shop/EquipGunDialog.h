#pragma once
// The equip strip that slides up over the weapons tab when a loadout slot is pressed: an "unload"
// cell followed by one cell per bought gun. A tap on a cell puts that gun into the pressed slot
// (or empties it); a touch outside the strip's band closes it. Modal while it exists.
#include <cstdint>
#include <map>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/system/Clock.h"
#include "ui/DiTranslation.h"

namespace engine {
class Array;
class Node;
class Sprite;
class Touch;
}  // namespace engine
class WuQiLayer;

class EquipGunDialogScrollView : public engine::Layer {
public:
    static constexpr float kCellPitch = 94.0f;
    static constexpr float kFirstCellX = 119.0f;
    static constexpr float kCellY = 59.0f;
    // A touch that moved less than this (squared, px) is a tap.
    static constexpr float kTapSquaredDistance = 25.0f;
    // Fling: h = |v| / kFlingSpeedUnit, distance kFlingDistanceUnit * h^2 (at most the maximum),
    // over h seconds (at most the maximum).
    static constexpr double kFlingSpeedUnit = 600.0;
    static constexpr double kFlingDistanceUnit = 300.0;
    static constexpr double kFlingMaxDistance = 800.0;
    static constexpr double kFlingMaxSeconds = 0.5;
    // Shared by every strip and kept between strips: the cell chosen last.
    static int32_t m_nCurSelectItem;

    ENGINE_CREATE_FUNC(EquipGunDialogScrollView)
    ~EquipGunDialogScrollView() override;

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // The touch, in the node's parent space, lies in the node's bounding box.
    bool isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const;
    void runQuitAction();
    void actionDoneCallBack();
    // Shows the gun's picture on the sprite; a gun with none leaves it.
    void chartletSprite(engine::Sprite* sprite, int gun);

    // For tests: cells with the unload cell, and the gun of a cell (GunType 0 for none).
    int getCellCount() const { return static_cast<int>(m_mCells.size()); }
    int gunOfCell(int index) const;
    engine::Sprite* getCell(int index) const;
    // The strip x a fling from x with a speed of v px/s comes to rest at.
    float flingTarget(float x, double velocity) const;

protected:
    EquipGunDialogScrollView() = default;

private:
    WuQiLayer* weapons() const;

    engine::Vec2 m_tStartPoint;
    engine::Vec2 m_tEndPoint;
    engine::Vec2 m_tLastPoint;
    std::map<int, int> m_mCells;  // cell index -> GunType; cell 0 is the unload cell
    engine::Array* m_pCells = nullptr;
    engine::TimeOfDay m_tBeginTime;
    engine::TimeOfDay m_tEndTime;
};

class EquipGunDialog : public DiTranslation {
public:
    static constexpr float kWidth = 800.0f;
    static constexpr float kHeight = 112.0f;

    ENGINE_CREATE_FUNC(EquipGunDialog)

    bool init() override;
    // Removes the strip from its parent with cleanup.
    void clearSelf();

    EquipGunDialogScrollView* getScrollView() const { return m_pScrollView; }

protected:
    EquipGunDialog() = default;

private:
    EquipGunDialogScrollView* m_pScrollView = nullptr;  // a child; the tree holds it
};
