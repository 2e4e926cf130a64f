#include "shop/GunUpdateLayer.h"

#include "menus/LevelMenuKit.h"
#include "ui/SpriteButton.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr const char* kTag = "GunUpdateLayer";

}  // namespace

bool GunUpdateLayer::init() {
    if (!engine::Layer::init()) return false;
    if (engine::Sprite* background = LevelMenuKit::frameSprite(kTag, "bgkuang_zhuangbei.png")) {
        background->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        background->setPosition(0.0f, 0.0f);
        addChild(background, -1);
    }
    SpriteButton* hurt = LevelMenuKit::addButton(this, "an_shengji.png", engine::Vec2{454.0f, -67.0f}, 3,
                                                 nullptr, nullptr);
    if (hurt) hurt->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    setm_pBtnHurtUpdate(hurt);
    return true;
}
