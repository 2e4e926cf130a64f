/*
 * Turns one rectangle object of the level map into a drop point with an area, a zero-based index
 * and at most one good. init matches the object's properties against a rule table and builds a
 * DropGood for a match, and the setter keeps it alive until it is replaced or the drop point is
 * destroyed.
 */
#include "battle/DropPointInfo.h"

#include <new>
#include <string_view>

DropGood* DropGood::create(int32_t type, int32_t probability, int32_t num) {
    DropGood* good = new (std::nothrow) DropGood();
    if (good && good->init(type, probability, num)) {
        good->autorelease();
        return good;
    }
    delete good;
    return nullptr;
}

bool DropGood::init(int32_t type, int32_t probability, int32_t num) {
    m_eType = type;
    m_nProbability = probability;
    m_nNum = num;
    return true;
}

DropPointInfo::~DropPointInfo() {
    engine::safeRelease(m_pDropGood);
}

void DropPointInfo::setm_pDropGood(DropGood* good) {
    if (good == m_pDropGood) return;
    // create hands out an autoreleased good, so this retain is what keeps it past the pool's next
    // drain.
    engine::assignRetained(m_pDropGood, good);
}

bool DropPointInfo::init(const engine::ValueMap& object, int32_t number) {
    m_nIndex = number - 1;
    m_rBoundingBox = engine::Rect{object.floatFor("x"), object.floatFor("y"), object.floatFor("width"),
                                  object.floatFor("height")};
    struct Rule {
        std::string_view key;
        int32_t type;
    };
    static constexpr Rule kRules[] = {
        {"add_hurt", kDropAddHurt}, {"add_fangyu", kDropAddFangyu}, {"add_movespeed", kDropAddMoveSpeed},
        {"add_hp", kDropAddHp},     {"drop_huo", kDropHuojian},     {"drop_jl", kDropJiatelin},
        {"drop_coins", kDropCoins},
    };
    // The last matching property in the object's own order wins.
    for (const auto& [key, value] : object) {
        for (const Rule& rule : kRules) {
            if (key != rule.key) continue;
            // Coins carry an amount and a fixed probability, the other goods the reverse:
            // "drop_coins" = 30 gives probability 100 and num 30, "add_hp" = 30 gives probability
            // 30 and num 0.
            const bool coins = rule.type == kDropCoins;
            setm_pDropGood(
                DropGood::create(rule.type, coins ? 100 : value.asInt(), coins ? value.asInt() : 0));
        }
    }
    return true;
}
