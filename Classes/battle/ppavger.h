#pragma once
// The battle's props manager: every live pickup and blast effect on the map, their per-frame
// update, depth re-sort and removal. Owned (deleted) by the battle layer.
#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"

class DropGood;
class Prop;

class ppavger {
public:
    ppavger();
    virtual ~ppavger();
    ppavger(const ppavger&) = delete;
    ppavger& operator=(const ppavger&) = delete;

    virtual engine::Array* getm_pProps() const { return m_pProps; }
    virtual void setm_pProps(engine::Array* props) { engine::assignRetained(m_pProps, props); }
    virtual engine::Array* getm_pDropGoods() const { return m_pDropGoods; }
    virtual void setm_pDropGoods(engine::Array* goods) { engine::assignRetained(m_pDropGoods, goods); }
    virtual int32_t getm_pDropGoodsCount() const { return m_pDropGoodsCount; }
    virtual void setm_pDropGoodsCount(int32_t count) { m_pDropGoodsCount = count; }

    // Per frame, in a running battle.
    void update(float dt);
    // Appends a prop and puts it on the map layer at the pickup depth (the blast at the top).
    void addPropToMap(Prop* prop);
    // A coin (kind 40) / gem (kind 42) that flies from `from` to `to`: an enemy's drops.
    Prop* createCoins(const engine::Vec2& from, const engine::Vec2& to);
    Prop* createSunShine(const engine::Vec2& from, const engine::Vec2& to);
    // One bomb of the full-screen bomb's blast (kind 45), falling from `from` onto `to`.
    Prop* createFullScreenBomb2(const engine::Vec2& from, const engine::Vec2& to);
    Prop* createDropPointGoods(DropGood* good, const engine::Vec2& from, const engine::Vec2& to,
                               int32_t waitFrames);

private:
    engine::Array* m_pProps = nullptr;
    engine::Array* m_pDropGoods = nullptr;
    int32_t m_pDropGoodsCount = 0;
};
