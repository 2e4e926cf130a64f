/*
 * Init builds the digit label as a child; run writes the number into it and starts a half-second
 * rise and fade, whose closing callback detaches the node.
 */
#include "actors/Sp01HurtFS.h"

#include <string>

#include "ui/UILoadingi.h"
#include "engine/core/Actions.h"
#include "engine/system/Random.h"

float prompt::randomDrift() {
    if (engine::Random::next() % 2 == 1) return static_cast<float>(engine::Random::next() % 10);
    return -static_cast<float>(engine::Random::next() % 10);
}

bool Sp01HurtFS::init() {
    if (!engine::Sprite::init()) return false;
    UILoadingi* digits = UILoadingi::create("09", "extension/shuzi_diaoxie_11x19.png", 11, 19, '0', false);
    if (!digits) return false;
    digits->setAnchorPoint({0.5f, 0.5f});
    addChild(digits, 1, kLabelTag);
    // Without cascading, the fade would change only this sprite and leave the child digits opaque.
    setCascadeOpacityEnabled(true);
    return true;
}

void Sp01HurtFS::run(int32_t value, float rise) {
    if (auto* digits = dynamic_cast<UILoadingi*>(getChildByTag(kLabelTag))) {
        // The atlas starts at '0' (48), so ';' (59) picks the glyph at index 11, past the digits.
        digits->setString(";" + std::to_string(value));
    }
    const float x = prompt::randomDrift();
    auto* done = engine::CallFuncN::create(this, ENGINE_CALLFUNCN_SELECTOR(Sp01HurtFS::runOverCallBack));
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, {x, getPositionY() + rise}),
                              engine::FadeOut::create(0.5f)),
        done));
}

void Sp01HurtFS::runOverCallBack(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
