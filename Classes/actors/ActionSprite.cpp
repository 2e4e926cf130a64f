/*
 * Builds short-lived prompts as children of the actor and lets each one end itself.
 * showPromptOnBody picks the builder from the type code. Icon and coin-loss prompts run a sequence
 * that finishes in promptDoneCallBack, a coin gain removes itself through an action, and the
 * damage number is handed to a class of its own. The one thing remembered between calls is the
 * flag that limits the coin loss to one prompt at a time.
 */
#include "actors/ActionSprite.h"

#include <string>

#include "actors/Sp01HurtFS.h"
#include "ui/UILoadingi.h"
#include "engine/core/Actions.h"
#include "engine/core/NodeRGBA.h"
#include "engine/draw/Sprite.h"
#include "animation/RemoveSelfAndClean.h"

namespace {

// A sprite from a frame of a loaded sheet; a missing frame still gives an empty sprite so the
// prompt's layout and timing stay the same.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::create();
}

engine::NodeRGBA* container() {
    engine::NodeRGBA* node = engine::NodeRGBA::create();
    // Lets a fade run on the box reach the sprites and digits inside it.
    if (node) node->setCascadeOpacityEnabled(true);
    return node;
}

}  // namespace

// value matters to the coin and damage prompts; the two icon prompts ignore it.
void ActionSprite::showPromptOnBody(int32_t type, int32_t value) {
    switch (type) {
        case kPromptDodge:
            showIconPrompt("icon_shanbi.png", false, 85.0f);
            break;
        case kPromptCritical:
            showIconPrompt("icon_baoji.png", true, 90.0f);
            break;
        case kPromptCoinLoss:
            showCoinLoss(value);
            break;
        case kPromptDamage: {
            Sp01HurtFS* number = Sp01HurtFS::create();
            if (!number) return;
            number->setPosition(0.0f, 60.0f);
            addChild(number, 1);
            number->run(value, 50.0f);
            break;
        }
        case kPromptCoinGain:
            showCoinGain(value);
            break;
        default:
            break;
    }
}

// With together true, climb and fade start at once: the icon stops rising after 0.3 s and is gone
// at 0.7 s. With it false they follow each other: 0.3 + 0.1 + 0.6 = 1.0 s.
void ActionSprite::showIconPrompt(const char* frame, bool together, float riseTo) {
    engine::Sprite* icon = frameSprite(frame);
    if (!icon) return;
    icon->setPosition(0.0f, 60.0f);
    addChild(icon, 1);
    auto* done = engine::CallFuncN::create(this, ENGINE_CALLFUNCN_SELECTOR(ActionSprite::promptDoneCallBack));
    if (together) {
        icon->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(0.3f, {0.0f, riseTo}),
                                                           engine::FadeOut::create(0.7f)),
                                     done));
    } else {
        icon->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, {0.0f, riseTo}),
                                                 engine::DelayTime::create(0.1f),
                                                 engine::FadeOut::create(0.6f), done));
    }
}

void ActionSprite::showCoinLoss(int32_t value) {
    // A loss that comes while the prompt is still up is dropped, neither queued nor added to the
    // number shown.
    if (value == 0 || m_bCoinLossShown) return;
    engine::NodeRGBA* box = container();
    if (!box) return;
    // Raised only once the box exists, since lowering it again depends on the box's own sequence.
    m_bCoinLossShown = true;
    engine::Sprite* minus = frameSprite("icon_shuzi_jian.png");
    engine::Sprite* coin = frameSprite("icon_jinbi.png");
    minus->setPosition(13.0f, 30.0f);
    coin->setPosition(-20.0f, 30.0f);
    box->addChild(minus);
    box->addChild(coin);
    if (UILoadingi* digits = UILoadingi::create("09", "pic/icon_shuzi_28x33(2).png", 28, 33, '0', false)) {
        digits->setValue(value, true);
        digits->setAnchorPoint({0.0f, 1.0f});
        // The digits follow the two icons by width: 28 and 30 give x = 28 + 30 - 40 = 18.
        digits->setPosition(minus->getContentSize().width + coin->getContentSize().width - 40.0f, 45.0f);
        box->addChild(digits);
    }
    box->setPosition(-30.0f, 30.0f);
    box->setScale(0.8f);
    // promptDoneCallBack knows the box by this tag.
    addChild(box, 1, kPromptCoinLoss);
    auto* done = engine::CallFuncN::create(this, ENGINE_CALLFUNCN_SELECTOR(ActionSprite::promptDoneCallBack));
    box->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, {-30.0f, 85.0f}),
                                            engine::DelayTime::create(0.1f), engine::FadeOut::create(0.4f),
                                            done));
}

void ActionSprite::showCoinGain(int32_t value) {
    // Becomes the x of the end point. Gains have no one-at-a-time flag, so several can be up
    // together.
    const float drift = prompt::randomDrift();
    engine::NodeRGBA* box = container();
    if (!box) return;
    engine::Sprite* coin = frameSprite("icon_jinbi_xs.png");
    coin->setPosition(-11.0f, 0.0f);
    box->addChild(coin);
    if (UILoadingi* digits =
            UILoadingi::create("09", "extension/shuzi_jinqian_11x19.png", 11, 19, '0', false)) {
        digits->setString(":" + std::to_string(value));
        digits->setAnchorPoint({0.0f, 0.5f});
        digits->setPosition(2.0f, 0.0f);
        box->addChild(digits);
    }
    box->setPosition(0.0f, 40.0f);
    addChild(box, 1);
    box->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.6f, {drift, 90.0f}), RemoveSelfAndClean::create()));
}

void ActionSprite::promptDoneCallBack(engine::Node* node) {
    if (!node) return;
    // Icons carry another tag and leave the flag alone. The tag is read before the removal, which
    // can drop the last reference to the node.
    if (node->getTag() == kPromptCoinLoss) m_bCoinLossShown = false;
    node->removeFromParentAndCleanup(true);
}
