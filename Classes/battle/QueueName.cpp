/*
 * Sorts a spawn queue name into a rule and its argument by searching for substrings. parse tries
 * the enemy keys first and then the drop, turret and dialog markers, stopping at the first match.
 * Table order therefore decides between keys, and an enemy key anywhere in a name overrides the
 * other markers.
 */
#include "battle/QueueName.h"

#include <utility>

#include "actors/Sp01.h"
#include "state/Tools.h"

namespace {

struct EnemyKey {
    std::string_view key;
    int32_t kind;
};

// Longer keys first where a shorter one is part of them ("boy_max" before "boy").
constexpr EnemyKey kSpawnKeys[] = {
    {"boy_max", kSp01BoyMax},   {"girl", kSp01Girl},         {"dog", kSp01Dog},
    {"chef", kSp01Chef},        {"dama", kSp01Dama},         {"boy", kSp01Boy},
    {"police_max", kSp01PoliceMax}, {"police", kSp01Police}, {"worker_max", kSp01WorkerMax},
    {"zombie_max", kSp01ZombieMax}, {"zombie", kSp01Zombie}, {"worker", kSp01Worker},
    {"boss01", kSp01Boss01},    {"boss03", kSp01Boss03},     {"boss2", kSp01Boss2},
    {"zhizhu", kSp01Zhizhu},
};

// Holds the same keys and kinds as kSpawnKeys, so a new enemy needs an entry in both tables.
constexpr EnemyKey kPoolKeys[] = {
    {"boy_max", kSp01BoyMax},   {"girl", kSp01Girl},         {"dog", kSp01Dog},
    {"chef", kSp01Chef},        {"dama", kSp01Dama},         {"boy", kSp01Boy},
    {"police_max", kSp01PoliceMax}, {"police", kSp01Police}, {"worker_max", kSp01WorkerMax},
    {"zombie_max", kSp01ZombieMax}, {"zombie", kSp01Zombie}, {"worker", kSp01Worker},
    {"boss01", kSp01Boss01},    {"boss2", kSp01Boss2},       {"zhizhu", kSp01Zhizhu},
    {"boss03", kSp01Boss03},
};

// The table's order decides, not the position in the name: "police_max_2" matches "police_max"
// before "police" is tried, and a name holding both "boy" and "girl" gives girl.
template <size_t N>
int32_t firstKindIn(const EnemyKey (&keys)[N], std::string_view name) {
    for (const EnemyKey& k : keys) {
        if (name.find(k.key) != std::string_view::npos) return k.kind;
    }
    return -1;
}

}  // namespace

int32_t QueueName::spawnKindOf(std::string_view name) {
    return firstKindIn(kSpawnKeys, name);
}

int32_t QueueName::poolKindOf(std::string_view name) {
    return firstKindIn(kPoolKeys, name);
}

QueueName QueueName::parse(std::string_view name) {
    QueueName q;
    if ((q.kind = spawnKindOf(name)) >= 0) {
        q.rule = Rule::Enemy;
    } else if (name.find("drop") != std::string_view::npos) {
        q.rule = Rule::Drop;
        const size_t at = name.find("drop_");
        // "drop_3" reads the text from offset 5 and gives 3. A name with "drop" but no underscore
        // after it is still a Drop, with point 0.
        if (at != std::string_view::npos) q.dropPoint = Tools::str2num(name.substr(at + 5));
    } else if (name.find("pt_") != std::string_view::npos) {
        q.rule = Rule::Turret;
    } else if (name.find("dialog_") != std::string_view::npos) {
        q.rule = Rule::Dialog;
        const std::vector<std::string> pieces = Tools::split(name, "_");
        // Pieces count from the start of the name: "dialog_12_a" gives "12", so an underscore
        // ahead of "dialog_" would shift the result.
        if (pieces.size() > 1) q.dialogKeys = pieces[1];
    }
    return q;
}
