#pragma once
// What the store hub's tabs share: frames of the loaded sheets, placed sprites and button faces.
// A missing frame is logged under the caller's tag as "no frame NAME: left out" and the screen
// goes on without it.
#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine
class SpriteButton;

namespace ShopKit {

engine::SpriteFrame* frame(const char* tag, const char* name);
// A sprite of the frame with the anchor at the position, added to the parent; null when missing.
engine::Sprite* placed(engine::Node* parent, const char* tag, const char* name, const engine::Vec2& anchor,
                       const engine::Vec2& at, int depth);
// The button's normal picture; a missing frame leaves the button as it was.
void showOnButton(SpriteButton* button, const char* tag, const char* name);

}  // namespace ShopKit
