#pragma once
// One entry of the enemy table: what an enemy or a map turret takes from it when armed.
#include <string_view>

#include "engine/core/Value.h"

struct EnemyInfoEntry {
    struct Drop {
        int probability = 0;  // chance in percent
        int max = 0;
        int min = 0;
    };

    Drop coins;     // "coins"
    Drop sunshine;  // "sunshine" (gems)
    int huojiantong = 0;
    int jiatelin = 0;
    int hp = 0;
    float hurtHPToHero = 0.0f;
    float moveSpeed = 0.0f;
    int balight = 0;     // 1 = elite; absent reads 0
    int attackdis = 0;   // turrets only
    bool found = false;  // the table had the name

    // Missing keys read as 0; attackdis is read only for turrets.
    static EnemyInfoEntry fromTable(const engine::ValueMap& table, std::string_view name, bool turret);
};
