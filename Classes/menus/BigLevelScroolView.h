#pragma once
// The chapter carousel: a strip of equal items that the player drags, flings or taps. A fling
// glides (ease back out) and, with snap on, stops with one item on the centre line; the item
// nearest the centre line is drawn larger. The owner hears of taps and flings through two
// handlers, and reads the chosen item from the widget's tag.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/system/Clock.h"

namespace engine {
class Array;
class Node;
class Touch;
}  // namespace engine

class BigLevelScroolView : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = 3;
    // How far a drag may pull the strip past either end.
    static constexpr float kDragOvershoot = 30.0f;
    static constexpr float kShowItemSeconds = 0.2f;
    // Fling: a = |v| / kFlingSpeedUnit, distance kFlingDistanceUnit * a^2, at most kFlingMaxDistance.
    static constexpr double kFlingSpeedUnit = 1500.0;
    static constexpr double kFlingDistanceUnit = 750.0;
    static constexpr double kFlingMaxDistance = 800.0;
    static constexpr double kFlingMaxA = 0.8;
    static constexpr float kFlingMaxSeconds = 0.5f;
    // A touch that moved less than this (squared, px) is a tap.
    static constexpr float kTapSquaredDistance = 25.0f;
    // What getNearestItem reports with no items.
    static constexpr int kNoItem = -1;

    ENGINE_CREATE_FUNC(BigLevelScroolView)
    ~BigLevelScroolView() override;

    // Own operations, in slot order. The setter holds the new array and lets go of the old one.
    virtual engine::Array* getm_pAllNodes() const { return m_pAllNodes; }
    virtual void setm_pAllNodes(engine::Array* nodes);

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    // touchRect is in world coordinates; its width also places the centre line (at half of it).
    // The handlers are called with the widget; a null target means taps only centre their item.
    void initLayer(const engine::Rect& touchRect, float itemWidth, float itemHeight, float gap, bool snap,
                   float minScale, engine::SelMenuHandler clickHandler, engine::SelMenuHandler selectHandler,
                   engine::Ref* target);
    // Places the node in the slot of its tag; add the items in tag order (tag = index).
    void addNode(engine::Node* node);
    // The strip x that centres item i.
    float needMoveDisOfItem(int i) const;
    // Glides the strip to centre item i.
    void goToShowItem(int i);
    // The slot under the centre line for a strip x, within [0, items - 1]; kNoItem with no items.
    int getNearestItem(float stripX) const;
    bool isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const;

    // For the owner and tests.
    engine::LayerColor* getStrip() const { return m_pStrip; }
    float getRightBound() const { return m_fRightBound; }
    float getLeftBound() const { return m_fLeftBound; }
    float getPitch() const { return m_fItemWidth + 2.0f * m_fGap; }
    float getCentreLine() const { return m_tTouchRect.size.width / 2.0f; }
    int getItemCount() const;

protected:
    BigLevelScroolView() = default;

private:
    void fling();
    float clampToBounds(float x, float margin) const;

    engine::Vec2 m_tStartPoint;
    engine::Vec2 m_tEndPoint;
    engine::Vec2 m_tLastPoint;
    engine::TimeOfDay m_tBeginTime;
    engine::TimeOfDay m_tEndTime;
    engine::Rect m_tTouchRect;
    float m_fItemWidth = 0.0f;
    float m_fItemHeight = 0.0f;
    float m_fGap = 0.0f;
    engine::LayerColor* m_pStrip = nullptr;  // a child; the tree holds it
    float m_fRightBound = 0.0f;
    float m_fLeftBound = 0.0f;
    bool m_bSnap = false;
    float m_fMinScale = 1.0f;
    engine::SelMenuHandler m_pClickHandler = nullptr;
    engine::SelMenuHandler m_pSelectHandler = nullptr;
    engine::Ref* m_pTarget = nullptr;  // not held: the screen that owns the widget
    engine::Array* m_pAllNodes = nullptr;
};
