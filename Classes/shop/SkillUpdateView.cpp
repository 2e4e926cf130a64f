#include "shop/SkillUpdateView.h"

#include "menus/LevelMenuKit.h"
#include "ui/SpriteButton.h"

bool SkillUpdateView::init() {
    if (!engine::Layer::init()) return false;
    // Its top-left corner at (0, 892), so its origin sits at (0, 412) like the weapons tab's.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    setPosition(0.0f, 892.0f);
    setm_pBtnUpdate(LevelMenuKit::addButton(this, "an_update.png", engine::Vec2{713.5f, -382.5f}, 5, nullptr, nullptr));
    return true;
}
