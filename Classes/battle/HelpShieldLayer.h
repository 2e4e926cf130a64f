#pragma once
// The tutorial spotlight: a modal layer that swallows every touch except those on the nodes it
// highlights, which pass on to the node's own handler below it. A pulsing pointer sits on the
// first node's centre, with an optional hint picture.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "ui/DiTranslation.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

class HelpShieldLayer : public DiTranslation {
public:
    ENGINE_CREATE_FUNC(HelpShieldLayer)
    ~HelpShieldLayer() override;

    // Highlights node; hintFrame (a sheet frame, or empty for none) is shown at hintPosition.
    void initLayer(engine::Node* node, const std::string& hintFrame, const engine::Vec2& hintPosition);

    // Any node may be highlighted, not only touch handlers; each is listed once.
    void addDelegateList(const std::vector<engine::Ref*>& nodes) override;
    void removeDelegateList(const std::vector<engine::Ref*>& nodes) override;
    void removeAllDelegate() override;

    // Kept for the callers that ask for a darkened surround; the shield draws none.
    void addDarkness(const engine::Size& size, const engine::Vec2& centre);
    void removeDarkness();

    // ---- own operations ----
    virtual engine::Vec2 getdelegateMidPos() const { return m_tDelegateMidPos; }
    virtual void setdelegateMidPos(const engine::Vec2& point) { m_tDelegateMidPos = point; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    size_t highlightedCount() const;
    bool isHighlighted(const engine::Node* node) const;

protected:
    HelpShieldLayer();

private:
    engine::Vec2 m_tDelegateMidPos{0.0f, 0.0f};
    engine::Node* m_pDarkness = nullptr;
    engine::Array* m_pHighlighted = nullptr;
};
