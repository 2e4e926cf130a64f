/*
 * Keeps the battle's live pickups and blast props. The create methods build a Prop and pass it to
 * addPropToMap(), which stores it in m_pProps and attaches it to the stage's map layer. update()
 * then runs the stored props, re-sorts them by their y position and drops those flagged for
 * removal, which have to leave both the array and the layer.
 */
#include "battle/ppavger.h"

#include "battle/DropPointInfo.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "actors/Prop.h"
#include "battle/StageScene.h"

ppavger::ppavger() {
    setm_pProps(engine::Array::createWithCapacity(10));
    setm_pDropGoods(engine::Array::createWithCapacity(8));
}

ppavger::~ppavger() {
    if (m_pDropGoods) {
        for (engine::Ref* r : *m_pDropGoods) {
            if (auto* node = dynamic_cast<engine::Node*>(r)) node->cleanup();
        }
    }
    engine::safeRelease(m_pDropGoods);
    engine::safeRelease(m_pProps);
}

void ppavger::addPropToMap(Prop* prop) {
    if (!prop || !m_pProps) return;
    // Stored before the map is looked up, so a prop made without a stage is still updated; it just
    // has no parent.
    m_pProps->addObject(prop);
    StageScene* stage = StageScene::stageScene;
    IOBuiledLay* map = stage ? stage->getm_pIOBuiledLay() : nullptr;
    if (!map || prop->getParent()) return;
    const int32_t depth = prop->getm_nClass_Id() == kPropFullScreenBomb
                              ? mapdepth::kTop
                              : mapdepth::pickupForY(prop->getPositionY());
    map->addChild(prop, depth);
}

Prop* ppavger::createCoins(const engine::Vec2& from, const engine::Vec2& to) {
    Prop* prop = Prop::create(kPropCoin, from, to, 0);
    addPropToMap(prop);
    return prop;
}

Prop* ppavger::createSunShine(const engine::Vec2& from, const engine::Vec2& to) {
    Prop* prop = Prop::create(kPropGem, from, to, 0);
    addPropToMap(prop);
    return prop;
}

Prop* ppavger::createFullScreenBomb2(const engine::Vec2& from, const engine::Vec2& to) {
    Prop* prop = Prop::create(kPropFullScreenBomb, from, to, 0);
    addPropToMap(prop);
    return prop;
}

Prop* ppavger::createDropPointGoods(DropGood* good, const engine::Vec2& from, const engine::Vec2& to,
                                    int32_t waitFrames) {
    if (!good) return nullptr;
    Prop* prop = Prop::create(good->getm_eType(), from, to, waitFrames);
    // Checked here because the value is set on the prop next; the other creators leave null to
    // addPropToMap(), which ignores it.
    if (!prop) return nullptr;
    if (good->getm_eType() == kDropCoins) prop->setm_nValue(good->getm_nNum());
    addPropToMap(prop);
    return prop;
}

void ppavger::update(float dt) {
    if (!m_pProps) return;
    for (engine::Ref* r : *m_pProps) {
        auto* prop = static_cast<Prop*>(r);
        prop->update(dt);
        engine::Node* parent = prop->getParent();
        // The blast keeps the top depth it was added with; a re-sort by y would put it among the
        // pickups.
        if (prop->getm_nClass_Id() != kPropFullScreenBomb && parent) {
            parent->reorderChild(prop, mapdepth::forY(prop->getPositionY()));
        }
        if (!prop->getm_bRemove()) continue;
        const bool cleanup = prop->getm_nClass_Id() > kDropCoins;
        if (cleanup) {
            prop->stopAllActions();
            prop->removeAllChildrenWithCleanup(true);
        }
        // This reference keeps the prop alive once the array and the parent let go of it;
        // autorelease() gives it back later.
        prop->retain();
        m_pProps->removeObject(prop);
        if (prop->getParent()) prop->removeFromParentAndCleanup(cleanup);
        prop->autorelease();
    }
}
