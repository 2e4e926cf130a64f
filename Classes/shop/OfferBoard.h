#pragma once
// The board both free-offer popups are laid out on: "extension/chaifen/diban.png" at the centre of
// the window, the offer's picture at the board's centre, and two buttons placed in fractions of the
// board's size, zooming while pressed.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
}
class DiTranslation;
class SpriteButton;

namespace offerboard {

struct Button {
    const char* picture;
    engine::Vec2 fraction;  // of the board's width and height
    engine::SelMenuHandler handler;
};

struct Built {
    engine::Sprite* board = nullptr;
    SpriteButton* first = nullptr;
    SpriteButton* second = nullptr;
};

// Both buttons are registered with the popup in the order given. The board is null (logged) when
// its picture is missing; a missing offer picture is logged and left out, a missing button
// picture gives an inert button.
Built build(DiTranslation* popup, const char* tag, const char* picture, const Button& first, const Button& second);

}  // namespace offerboard
