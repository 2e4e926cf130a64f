/*
 * Keeps a rotating cursor over one retained array of enemies: taking one leaves it in the array,
 * so it comes round again after the cursor passes the end.
 */
#include "battle/Sp01Pool.h"

#include "actors/Sp01.h"

Sp01Pool::~Sp01Pool() {
    engine::safeRelease(m_pSp01s);
}

bool Sp01Pool::init() {
    setm_pSp01s(engine::Array::create());
    return m_pSp01s != nullptr;
}

Sp01* Sp01Pool::getASp01() {
    if (!m_pSp01s || m_pSp01s->empty()) return nullptr;
    if (m_nGetCount < 0 || static_cast<size_t>(m_nGetCount) >= m_pSp01s->count()) m_nGetCount = 0;
    auto* enemy = static_cast<Sp01*>(m_pSp01s->objectAtIndex(static_cast<size_t>(m_nGetCount)));
    ++m_nGetCount;
    return enemy;
}

void Sp01Pool::putASp01(Sp01* enemy) {
    if (enemy && m_pSp01s) m_pSp01s->addObject(enemy);
}
