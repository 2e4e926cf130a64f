#pragma once
// Small pieces the menu dialogs are built from: pictures and buttons from frames of the loaded
// sheets (a missing frame is logged and left out, so the dialog is still made), the dark shade
// behind a dialog, and the pop-in.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class LayerColor;
class Node;
class Sprite;
}  // namespace engine
class SpriteButton;

namespace dialogpieces {

// A sprite of the frame at the position, added to parent at depth; null (logged) when the frame
// is not loaded.
engine::Sprite* addPicture(engine::Node* parent, const char* tag, const std::string& frame,
                           const engine::Vec2& position, int depth);
// A button of the frame, pressed-up handler on target, added to parent at depth; null (logged)
// when the frame is not loaded.
SpriteButton* addButton(engine::Node* parent, const char* tag, const std::string& frame, const engine::Vec2& position,
                        int depth, engine::Ref* target, engine::SelMenuHandler handler, bool zoom);
// A black layer of the opacity and size, anchored at its centre, at the screen's centre.
engine::LayerColor* addShade(engine::Node* parent, uint8_t opacity, float width, float height, int depth);
// The dialogs' pop: 1.03, 0.98 and 1.0 in 0.1 s each, then `after` (if any).
void popIn(engine::Node* dialog, std::function<void()> after = {});

}  // namespace dialogpieces
