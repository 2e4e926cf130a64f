// The HUD's part of the move lesson: its opening conversation, the pointers to the ring and the
// stick when it ends, and the pointers to the ammunition button after the kill.
#include "battle/HudLayer.h"

#include <cmath>

#include "actors/Sp01.h"
#include "battle/HelpShieldLayer.h"
#include "battle/Sp01Boss.h"
#include "engine/core/Array.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/StageScene.h"
#include "battle/XGamingDialog.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"

namespace {
constexpr int kLessonDialogDepth = 1000;

// A missing frame is logged and answered with null. Callers test for it picture by picture, so a
// lesson goes on with the pictures that do exist.
engine::Sprite* lessonPicture(const char* frame, const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        engine::logf(engine::LogLevel::Error, "HudLayer", "lesson picture %s missing", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    return sprite;
}

// For ever: half a second to one point, half a second to the other.
void bob(engine::Node* node, const engine::Vec2& a, const engine::Vec2& b) {
    // MoveTo takes absolute positions in the parent's space, so the starting point is left behind
    // after the first move. An arrow made at y 505 with points 535 and 515 rises to 535 first and
    // then swings between those two.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(0.5f, a), engine::MoveTo::create(0.5f, b))));
}
}  // namespace

// Chooses the conversation by the stage's game state and does nothing in other states. The handler
// passed to the dialog puts up the pointers once it closes: ShowMOFENG2 for the bomb lesson,
// ShowMOFENG1 for the move lesson.
void HudLayer::openLessonDialog() {
    StageScene* stage = StageScene::stageScene;
    if (stage && stage->getm_nGameState() == kGameStateTeachingBombKill) {
        if (XGamingDialog* dialog = XGamingDialog::create(
                nullptr, ENGINE_MENU_SELECTOR(HudLayer::onExitDialogHandler_ShowMOFENG2), this, "4,5,6")) {
            addChild(dialog, kLessonDialogDepth);
        }
        // Eight enemies on a ring round the hero's corner, for the bomb to clear.
        IOBuiledLay* map = stage->getm_pIOBuiledLay();
        Sp01Boss* director = stage->getm_pSp01Boss();
        // Without a map the loop does not run, so no enemy is made that would have no parent.
        for (int i = 0; i < 8 && map; ++i) {
            Sp01* enemy = Sp01::create(kSp01Boy, 0.0f);
            if (!enemy) continue;
            enemy->rebirth(0.0f, "boy_0");
            // Steps of 45 degrees at a radius of 120 round (685, 518): i = 0 stands at (805, 518)
            // and i = 2 at (685, 638).
            const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
            enemy->setPosition(685.0f + 120.0f * std::cos(a), 518.0f + 120.0f * std::sin(a));
            // The tags run on from kTeachingBombSp01FirstTag by i, up to 7 above it. An enemy that
            // could not be made leaves a gap and does not shift the others.
            map->addChild(enemy, mapdepth::forY(enemy->getPositionY()), StageScene::kTeachingBombSp01FirstTag + i);
            stage->resetZOrder(map, enemy);
            // Being a child of the map does not put the enemy in the director's list, so it is
            // entered there separately.
            if (director) director->getm_pSp01s()->addObject(enemy);
        }
        return;
    }
    if (!stage || stage->getm_nGameState() != kGameStateTeachingMove) return;
    // The battle is not held: nothing moves in this state anyway but the hero.
    if (XGamingDialog* dialog = XGamingDialog::create(
            nullptr, ENGINE_MENU_SELECTOR(HudLayer::onExitDialogHandler_ShowMOFENG1), this, "1,2,3")) {
        addChild(dialog, kLessonDialogDepth);
    }
}

// The pictures go to two parents. The ring and its arrow and hint belong to the map and scroll
// with it, staying on their spot in the level; the stick's arrow and hint belong to the HUD, stay
// put when the map scrolls, and appear even without a map.
void HudLayer::onExitDialogHandler_ShowMOFENG1(engine::Ref*) {
    StageScene* stage = StageScene::stageScene;
    IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    if (map) {
        if (engine::Sprite* ring = lessonPicture("quan_xuanzhong.png", {1080.0f, 455.0f})) {
            map->addChild(ring, mapdepth::lessonForY(455.0f), 1111);
        }
        if (engine::Sprite* arrow = lessonPicture("jiantou.png", {1080.0f, 505.0f})) {
            bob(arrow, {1080.0f, 535.0f}, {1080.0f, 515.0f});
            map->addChild(arrow, mapdepth::lessonForY(505.0f), 1112);
        }
        if (engine::Sprite* hint = lessonPicture("zi_tishi0fd3.png", {1080.0f, 585.0f})) {
            map->addChild(hint, mapdepth::lessonForY(585.0f), 1113);
        }
    }
    if (engine::Sprite* arrow = lessonPicture("jiantou_yaogan.png", {156.0f, 171.0f})) {
        bob(arrow, {146.0f, 161.0f}, {166.0f, 181.0f});
        addChild(arrow, 99, 1129);
    }
    if (engine::Sprite* hint = lessonPicture("jiantou_yaogan_zi.png", {259.5f, 232.5f})) addChild(hint, 99, 1130);
}

// Tags 1116 and 1117 are the ones reloadStep looks for when the reload ends the filling lesson;
// change them in both places together.
void HudLayer::showReloadLessonPointers() {
    if (engine::Sprite* arrow = lessonPicture("jiantou.png", {604.0f, 105.0f})) {
        bob(arrow, {604.0f, 95.0f}, {604.0f, 115.0f});
        addChild(arrow, 100, 1116);
    }
    if (engine::Sprite* hint = lessonPicture("zi_tishsai04.png", {607.0f, 166.0f})) addChild(hint, 101, 1117);
}

void HudLayer::onExitDialogHandler_ShowMOFENG2(engine::Ref*) {
    if (engine::Sprite* arrow = lessonPicture("jiantou.png", {682.0f, 193.0f})) {
        // The picture is turned by a quarter, so its bobbing runs sideways, from x 672 to 692,
        // instead of up and down.
        arrow->setRotation(-90.0f);
        bob(arrow, {672.0f, 198.0f}, {692.0f, 198.0f});
        addChild(arrow, 100, 1118);
    }
    if (engine::Sprite* hint = lessonPicture("zi_tishi0fd1.png", {587.0f, 212.0f})) addChild(hint, 101, 1119);
}

// Does nothing once lesson 110 is complete or while there is no second gun, since the shield is
// set up around that gun's node.
void HudLayer::showGunLessonShield() {
    if (UISetLayerb::shared()->isThisTeachingComplete(110) || !m_pSecondGun) return;
    if (HelpShieldLayer* shield = HelpShieldLayer::create()) {
        shield->initLayer(m_pSecondGun, "jx_dianji.png", engine::Vec2{345.5f, 126.0f});
        // The depth is the largest 32-bit int, so no other child of the HUD can have a higher one.
        addChild(shield, 2147483647, 110);
        shield->addDarkness(engine::Size{150.0f, 150.0f}, engine::Vec2{0.0f, 0.0f});
    }
}
