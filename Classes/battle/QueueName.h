#pragma once
// One entry of a wave script's spawn queue, read by the rules in their fixed order: an enemy
// (the first enemy key the name contains), a drop point ("drop_" and a number), a map turret
// ("pt_" in the name) or a story dialog ("dialog_" and its keys); anything else spawns nothing.
#include <cstdint>
#include <string>
#include <string_view>

struct QueueName {
    enum class Rule { Enemy, Drop, Turret, Dialog, Nothing };

    Rule rule = Rule::Nothing;
    int32_t kind = -1;       // Enemy: the Sp01Kind
    int32_t dropPoint = 0;   // Drop: the number after "drop_", from 1 (0 when none follows)
    std::string dialogKeys;  // Dialog: the second piece of the name split at "_"

    static QueueName parse(std::string_view name);

    // The kind of the first enemy key the name contains, in the spawn order; -1 for none.
    static int32_t spawnKindOf(std::string_view name);
    // The same in the order the pool sizing tests the keys ("boss2" and "zhizhu" before
    // "boss03"); none of the three contains another, so both orders agree on every name.
    static int32_t poolKindOf(std::string_view name);
};
