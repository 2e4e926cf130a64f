/*
 * Assembles the board, prize picture and two buttons of a popup and returns the pieces the popup
 * keeps pointers to. The nodes nest: the board is a child of the popup, while the picture and
 * buttons are children of the board and are placed in its coordinates. Presses still go to the
 * popup, which is each button's handler target.
 */
#include "shop/OfferBoard.h"

#include "engine/core/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "ui/DiTranslation.h"
#include "ui/SpriteButton.h"

namespace offerboard {

namespace {

constexpr const char* kBoard = "extension/chaifen/diban.png";

SpriteButton* addButton(DiTranslation* popup, engine::Sprite* board, const Button& look) {
    // A missing picture gives an inert button (logged by the button).
    SpriteButton* button = SpriteButton::createWithFile(look.picture);
    if (!button) return nullptr;
    const engine::Size size = board->getContentSize();
    button->setZoomInOnHighlight(true);
    // On a board of 500 by 400, the fraction {0.98, 0.98} gives the point (490, 392), near the
    // top-right corner.
    button->setPosition(size.width * look.fraction.x, size.height * look.fraction.y);
    button->setPressedUpHandler(popup, look.handler);
    board->addChild(button);
    return button;
}

}  // namespace

Built build(DiTranslation* popup, const char* tag, const char* picture, const Button& first, const Button& second) {
    Built built;
    built.board = engine::Sprite::create(kBoard);
    if (!built.board) {
        engine::logf(engine::LogLevel::Error, tag, "no board %s", kBoard);
        // Nothing has been added to the popup yet and all three pointers are null; FreeLiao::init
        // tests the board and fails.
        return built;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    built.board->setPosition(win.width / 2.0f, win.height / 2.0f);
    popup->addChild(built.board);

    const engine::Size size = built.board->getContentSize();
    // A null picture is accepted and treated like one that fails to load.
    if (engine::Sprite* prize = picture ? engine::Sprite::create(picture) : nullptr) {
        prize->setPosition(size.width / 2.0f, size.height / 2.0f);
        built.board->addChild(prize);
    } else {
        engine::logf(engine::LogLevel::Error, tag, "no picture %s: left out", picture ? picture : "(none)");
    }
    built.first = addButton(popup, built.board, first);
    built.second = addButton(popup, built.board, second);
    for (SpriteButton* button : {built.first, built.second})
        if (button) popup->addDelegate(button, nullptr);
    return built;
}

}  // namespace offerboard
