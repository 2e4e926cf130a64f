#pragma once
// What the chapter screen and the level screen share: sprites and buttons from the menu sheets,
// the four side buttons (lucky wheel, daily missions, rate, shop) and what those buttons do. The
// actions take the screen that owns the pressed button, so each screen's own handlers call them
// on itself.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine
class SpriteButton;

namespace LevelMenuKit {

// Where the side buttons open their dialogs on the screen.
inline constexpr int kDialogDepth = 100;
inline constexpr int kSideButtonDepth = 1;
inline constexpr const char* kContentType = "StartPlay";

// A sprite of a loaded frame; null, logged as "no frame NAME: left out" under the tag, when the
// menu sheets lack it, and the screen goes on without it.
engine::Sprite* frameSprite(const char* tag, const char* frame);
// An image button of a frame with the zoom on press and the press-up handler, added to the screen.
// A missing frame gives the button's own inert form (logged by the button).
SpriteButton* addButton(engine::Node* screen, const char* frame, const engine::Vec2& position, int depth,
                        engine::Ref* target, engine::SelMenuHandler handler);

// The wheel button with its spinning overlay, and the daily-missions button.
void addWheelAndMissionButtons(engine::Layer* screen, engine::SelMenuHandler wheel,
                               engine::SelMenuHandler missions);
// The shop button in the top-left corner and the rate button directly under it.
void addRateAndShopButtons(engine::Layer* screen, engine::SelMenuHandler rate, engine::SelMenuHandler shop);

// The side buttons' actions on the screen that owns the button.
void openWheel(engine::Node* screen);
void openMissions(engine::Node* screen);
void rate();
void openShop(engine::Node* screen);

void click();
void contentSelect(const char* item);

}  // namespace LevelMenuKit
