#pragma once
// A pickup on the map (drop-point goods, coins, gems, gun gifts) or the full-screen bomb's
// blast. Holds its kind, its flight points, its wait and its value; the pickup behaviour itself
// (flight, collection, effect on the hero) fills in here.
#include <cstdint>

#include "actors/ActionSprite.h"
#include "engine/core/Geometry.h"

// Kinds: 0-6 drop-point goods by DropGoodsType, 40 coin, 42 gem, 45 blast, 46-51 gun gifts 1-6.
enum PropKind : int32_t {
    kPropCoin = 40,
    kPropGem = 42,
    kPropFullScreenBomb = 45,
    kPropGunGiftFirst = 46,
    kPropGunGiftLast = 51,
};

class Prop : public ActionSprite {
public:
    // waitFrames: frames before the pickup shows.
    static Prop* create(int32_t kind, const engine::Vec2& from, const engine::Vec2& to, int32_t waitFrames);

    virtual bool getm_bRemove() const { return m_bRemove; }
    virtual void setm_bRemove(bool remove) { m_bRemove = remove; }
    virtual int32_t getm_nValue() const { return m_nValue; }
    virtual void setm_nValue(int32_t value) { m_nValue = value; }
    const engine::Vec2& getFromPoint() const { return m_from; }
    const engine::Vec2& getToPoint() const { return m_to; }
    int32_t getWaitFrames() const { return m_nWaitFrames; }

    void update(float dt) override;

protected:
    Prop() = default;
    bool initProp(int32_t kind, const engine::Vec2& from, const engine::Vec2& to, int32_t waitFrames);

private:
    bool m_bRemove = false;
    int32_t m_nValue = 0;
    int32_t m_nWaitFrames = 0;
    engine::Vec2 m_from;
    engine::Vec2 m_to;
};
