#pragma once
// Battles for the enemies' and the hero's health tests: the skill, gun and enemy table entries a
// test needs written into the game state, every kind pooled by a wave that never fires, and
// spawns placed where the test wants them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "actors/Sp01.h"
#include "actors/Sp01HurtFS.h"
#include "animation/MigSprite.h"
#include "animation/MigSpriteNode.h"
#include "engine/core/Value.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "state/GameTask.h"

namespace battletest {

struct EnemyStats {
    int hp = 1000;
    float hurt = 10.0f;
    float speed = 1.0f;
    int elite = 0;
    int coinChance = 0;
    int gemChance = 0;
};

class EnemyTest : public DirectorTest {
protected:
    // Skill values the tests rely on; a test changes them before build() where the hero reads them.
    void SetUp() override {
        DirectorTest::SetUp();
        setSkill(0, 40.0f);   // bomb damage
        setSkill(3, 100.0f);  // the hero's maximum
        setSkill(4, 0.0f);    // dodge
        setSkill(5, 0.0f);    // critical
        setSkill(6, 5.0f);    // damage add
        setSkill(8, 0.0f);    // freeze
        setGunHurt(10.0f);
    }

    void setSkill(int skill, float value) {
        engine::ValueMap entry;
        entry.set("gradeNum", engine::Value(1));
        entry.set("curvalue", engine::Value(engine::ValueVector{engine::Value(std::to_string(value))}));
        state->m_dSkillTable.set("skill_" + std::to_string(skill), engine::Value(std::move(entry)));
        state->m_aSkillGrades[skill] = 1;
    }

    // The "hurt" of the gun in loadout slot 0 at its grade.
    void setGunHurt(float value) {
        const int gun = state->m_mEquipGuns[0];
        const std::string key = UISetLayerb::gunKeyOfType(gun);
        engine::ValueMap gunDict = state->m_dWeaponTable.mapFor(key);
        engine::ValueMap hurt = gunDict.mapFor("hurt");
        hurt.set("grade_" + std::to_string(state->getGradeOfGunAttribute(gun, 0)),
                 engine::Value(engine::ValueMap{{"value", engine::Value(value)}}));
        gunDict.set("hurt", engine::Value(std::move(hurt)));
        state->m_dWeaponTable.set(key, engine::Value(std::move(gunDict)));
    }

    void setEnemy(const std::string& name, const EnemyStats& s) {
        engine::ValueMap e;
        e.set("hp", engine::Value(s.hp));
        e.set("hurtHPToHero", engine::Value(s.hurt));
        e.set("moveSpeed", engine::Value(s.speed));
        e.set("balight", engine::Value(s.elite));
        e.set("coins", engine::Value(engine::ValueMap{{"probability", engine::Value(s.coinChance)},
                                                      {"max", engine::Value(2)},
                                                      {"min", engine::Value(2)}}));
        e.set("sunshine", engine::Value(engine::ValueMap{{"probability", engine::Value(s.gemChance)},
                                                         {"max", engine::Value(1)},
                                                         {"min", engine::Value(1)}}));
        state->m_dEnemyTable.set(name, engine::Value(std::move(e)));
    }

    // A battle whose only wave fires long after any test ends, so every kind is pooled and none
    // comes by itself; the battle is running.
    void buildPools() {
        const std::vector<std::string> names{"chef_1", "chef_2", "chef_3", "chef_4", "boss01_1", "boss2_1",
                                             "boss03_1", "dog_1"};
        Timeline never;
        never.startTime = 1.0e6f;
        never.queues.push_back(Queue{1, 0.0f, names});
        build({Wave{never}});
        stage->setm_nGameState(kGameStateRunning);
    }

    // Spawns and shows the enemy at p (one frame), then clears the draws its entry used.
    Sp01* spawn(const std::string& name, const engine::Vec2& p = {300.0f, 300.0f}) {
        const size_t before = activeCount();
        director->createASp01(0.0f, name, 1, p);
        EXPECT_EQ(activeCount(), before + 1) << name;
        Sp01* e = active(activeCount() - 1);
        tick(1);
        return e;
    }

    // One hit with the draws given (critical, freeze).
    void hit(Sp01* e, int32_t source = 20, std::vector<int> draws = {kNo, kNo}) {
        draws.insert(draws.end(), 8, kNo);  // the drop rolls of a death
        engine::Random::script(draws);
        e->changeToHurt(source);
        engine::Random::clearScript();
    }

    static int countNumbers(engine::Node* n) {
        int count = 0;
        for (engine::Node* c : n->getChildren()) count += dynamic_cast<Sp01HurtFS*>(c) != nullptr;
        return count;
    }
    static std::string clip(const Sp01* e) {
        const MigSprite* s = e->getm_pAnim() ? e->getm_pAnim()->getCurrentSprite() : nullptr;
        return s ? s->getName() : std::string();
    }

    // The last draw below 2^31 as a percentage: 99.99..., never a success below 100.
    static constexpr int kNo = 2147483647;
    // A draw of 0: a success for any chance above 0.
    static constexpr int kYes = 0;
};

}  // namespace battletest
