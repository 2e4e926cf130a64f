#pragma once
// The pooled enemies of one kind, all built while the level loads. They are handed out in
// rotation whether or not the next one is still on the map: the spawner checks that.
#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Ref.h"

class Sp01;

class Sp01Pool : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(Sp01Pool)
    ~Sp01Pool() override;

    virtual engine::Array* getm_pSp01s() const { return m_pSp01s; }
    virtual void setm_pSp01s(engine::Array* enemies) { engine::assignRetained(m_pSp01s, enemies); }
    virtual int32_t getm_nGetCount() const { return m_nGetCount; }
    virtual void setm_nGetCount(int32_t cursor) { m_nGetCount = cursor; }
    // Creates the empty array.
    virtual bool init();

    // The enemy at the cursor (back to the first once the cursor passed the end), then the
    // cursor moves on; null for an empty pool.
    Sp01* getASp01();
    void putASp01(Sp01* enemy);

protected:
    Sp01Pool() = default;

private:
    engine::Array* m_pSp01s = nullptr;
    int32_t m_nGetCount = 0;
};
