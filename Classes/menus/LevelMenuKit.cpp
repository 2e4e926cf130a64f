/*
 * Supplies two menu screens with the same side buttons and the actions behind them. The add
 * functions build each button through addButton and wire it to a handler of the screen passed in;
 * that screen's handler is then expected to call the matching open function or rate. Those actions
 * open a dialog or call the app manager first and then report the chosen item through
 * contentSelect.
 */
#include "menus/LevelMenuKit.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/MusicHelper.h"
#include "menus/ScreenSeams.h"
#include "ui/SpriteButton.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"

namespace LevelMenuKit {
namespace {

constexpr const char* kTag = "LevelMenuKit";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kWheelFrame = "zhuanpan_icon02.png";
constexpr int kWheelOverlayDepth = 10;
constexpr float kWheelFrameSeconds = 0.15f;

}  // namespace

engine::Sprite* frameSprite(const char* tag, const char* frame) {
    // Looked up before creation so that a missing frame is logged under the caller's tag and the
    // caller gets null to test.
    if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
        engine::logf(engine::LogLevel::Error, tag, "no frame %s: left out", frame);
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrameName(frame);
}

SpriteButton* addButton(engine::Node* screen, const char* frame, const engine::Vec2& position, int depth,
                        engine::Ref* target, engine::SelMenuHandler handler) {
    SpriteButton* button = SpriteButton::createWithFrameName(frame);
    if (!button) return nullptr;
    button->setZoomInOnHighlight(true);
    button->setPosition(position);
    button->setPressedUpHandler(target, handler);
    screen->addChild(button, depth);
    return button;
}

void addWheelAndMissionButtons(engine::Layer* screen, engine::SelMenuHandler wheel,
                               engine::SelMenuHandler missions) {
    // The button itself shows a still frame; the animation plays on a child sprite centred over
    // it, which therefore moves and zooms with the button. If the overlay's frame is missing, the
    // button still works without it.
    if (SpriteButton* button =
            addButton(screen, kWheelFrame, engine::Vec2{42.5f, 168.0f}, kSideButtonDepth, screen, wheel)) {
        if (engine::Sprite* overlay = frameSprite(kTag, kWheelFrame)) {
            const engine::Size size = button->getContentSize();
            overlay->setPosition(size.width / 2.0f, size.height / 2.0f);
            std::vector<std::string> frames;
            // Gives zhuanpan_icon02.png to zhuanpan_icon04.png, a loop of 3 * 0.15 = 0.45 s. The 0
            // in the pattern is literal, so it suits one-digit numbers only.
            for (int i = 2; i <= 4; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "zhuanpan_icon0%d.png", i);
                frames.emplace_back(name);
            }
            overlay->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::create(frames, kWheelFrameSeconds))));
            button->addChild(overlay, kWheelOverlayDepth);
        }
    }
    addButton(screen, "renwu_icon.png", engine::Vec2{49.5f, 315.5f}, kSideButtonDepth, screen, missions);
}

void addRateAndShopButtons(engine::Layer* screen, engine::SelMenuHandler rate, engine::SelMenuHandler shop) {
    // Created at a default position because its place depends on its own size, known only
    // afterwards.
    SpriteButton* rateButton =
        addButton(screen, "an_guanyu.png", engine::Vec2{}, kSideButtonDepth, screen, rate);
    const engine::Size size = rateButton ? rateButton->getContentSize() : engine::Size{};
    if (rateButton) rateButton->setPosition(size.width / 2.0f + 10.0f, 480.0f - 1.5f * size.height - 5.0f);
    // The shop button is placed by the rate button's size, so the two line up if their pictures
    // are equally large. At 80 x 80 the shop centre is (50, 435) and the rate centre (50, 355),
    // edges touching at y = 395.
    addButton(screen, "an_gouwuche.png", engine::Vec2{size.width / 2.0f + 10.0f, 480.0f - size.height / 2.0f - 5.0f},
              kSideButtonDepth, screen, shop);
}

void click() {
    MusicHelper::shared()->playEffect(kClick);
}

void contentSelect(const char* item) {
    ScreenSeams::contentSelect(kContentType, item);
}

// The dialog depth of 100 puts it above the side buttons, which sit at depth 1.
void openWheel(engine::Node* screen) {
    click();
    ScreenSeams::openWheelDialog(screen, kDialogDepth);
    contentSelect("Spin");
}

void openMissions(engine::Node* screen) {
    click();
    ScreenSeams::openMissionsDialog(screen, kDialogDepth);
    contentSelect("Daily Mission");
}

// Takes no screen because it opens no dialog on one, and unlike the other three actions it plays
// no click here.
void rate() {
    AppManager::shared()->rateMe();
    contentSelect("Rate");
}

void openShop(engine::Node* screen) {
    click();
    ScreenSeams::openShopDialog(screen, kDialogDepth);
    contentSelect("Store");
}

}  // namespace LevelMenuKit
