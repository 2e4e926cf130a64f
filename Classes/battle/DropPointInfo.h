#pragma once
// A drop point of the level map: an area with one good that the wave script can make appear.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Value.h"

// What a drop point gives.
enum DropGoodsType : int32_t {
    kDropAddHurt = 0,
    kDropAddFangyu = 1,
    kDropAddMoveSpeed = 2,
    kDropAddHp = 3,
    kDropHuojian = 4,
    kDropJiatelin = 5,
    kDropCoins = 6,
};

class DropGood : public engine::Node {
public:
    ENGINE_CREATE_FUNC(DropGood)
    static DropGood* create(int32_t type, int32_t probability, int32_t num);

    virtual int32_t getm_eType() const { return m_eType; }
    virtual void setm_eType(int32_t type) { m_eType = type; }
    virtual int32_t getm_nProbability() const { return m_nProbability; }
    virtual void setm_nProbability(int32_t p) { m_nProbability = p; }
    virtual int32_t getm_nNum() const { return m_nNum; }
    virtual void setm_nNum(int32_t n) { m_nNum = n; }
    virtual bool init(int32_t type, int32_t probability, int32_t num);
    bool init() override { return true; }

protected:
    DropGood() = default;

private:
    int32_t m_eType = 0;
    int32_t m_nProbability = 0;
    int32_t m_nNum = 0;
};

class DropPointInfo : public engine::Node {
public:
    ENGINE_CREATE_FUNC(DropPointInfo)
    ~DropPointInfo() override;

    virtual DropGood* getm_pDropGood() const { return m_pDropGood; }
    virtual void setm_pDropGood(DropGood* good);
    virtual const engine::Rect& getm_rBoundingBox() const { return m_rBoundingBox; }
    virtual void setm_rBoundingBox(const engine::Rect& box) { m_rBoundingBox = box; }
    // `object` is the map object with its area already in map space ("x", "y" the lower-left
    // corner); number counts from 1. Always true.
    virtual bool init(const engine::ValueMap& object, int32_t number);
    bool init() override { return true; }

    int32_t getIndex() const { return m_nIndex; }

protected:
    DropPointInfo() = default;

private:
    DropGood* m_pDropGood = nullptr;
    engine::Rect m_rBoundingBox;
    int32_t m_nIndex = 0;
};
