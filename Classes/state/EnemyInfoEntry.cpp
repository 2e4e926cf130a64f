/*
 * Copies one named dictionary of the enemy table into a plain struct.
 */
#include "state/EnemyInfoEntry.h"

namespace {
EnemyInfoEntry::Drop readDrop(const engine::ValueMap& m) {
    EnemyInfoEntry::Drop d;
    d.probability = m.intFor("probability");
    d.max = m.intFor("max");
    d.min = m.intFor("min");
    return d;
}
}  // namespace

EnemyInfoEntry EnemyInfoEntry::fromTable(const engine::ValueMap& table, std::string_view name, bool turret) {
    EnemyInfoEntry e;
    const engine::Value* v = table.find(name);
    // An unknown name or a value of another type returns the defaults with found still false,
    // which tells it apart from a real entry full of zeros.
    if (!v || v->getType() != engine::Value::Type::Dictionary) return e;
    const engine::ValueMap& m = v->asValueMap();
    e.found = true;
    e.coins = readDrop(m.mapFor("coins"));
    e.sunshine = readDrop(m.mapFor("sunshine"));
    e.huojiantong = m.intFor("huojiantong");
    e.jiatelin = m.intFor("jiatelin");
    e.hp = m.intFor("hp");
    e.hurtHPToHero = m.floatFor("hurtHPToHero");
    e.moveSpeed = m.floatFor("moveSpeed");
    e.balight = m.intFor("balight", 0);
    // For other enemies attackdis stays 0 even if the table has the key.
    if (turret) e.attackdis = m.intFor("attackdis");
    return e;
}
