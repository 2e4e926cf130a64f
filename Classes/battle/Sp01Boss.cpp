/*
 * Runs the enemies and turrets of a battle from a checked wave file. Spawning takes an enemy from
 * the pool of its kind and puts it both on the map and in m_pSp01s; update() moves the listed
 * enemies, and remvoeASp01() takes them off both again while the pool keeps them. The damage,
 * nearest-target and freeze methods work on that same list, so an enemy resting in its pool is out
 * of their reach. The constructor makes the pools empty; they have to be filled through
 * addASp01ToPool() before a spawn can find anything. Turrets are kept apart, in a dictionary keyed
 * by their name on the map.
 */
#include "battle/Sp01Boss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actors/Sp01.h"
#include "actors/Turret.h"
#include "animation/MigSpriteNode.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/QueueName.h"
#include "battle/Sp01Pool.h"
#include "battle/StageScene.h"
#include "battle/darklayerba.h"
#include "engine/core/Actions.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/GameRandom.h"
#include "state/UISetLayerb.h"

namespace {

constexpr const char* kTag = "Sp01Boss";
constexpr int32_t kSecondBossSpiders = 20;
constexpr int32_t kThirdBossCopies = 8;
constexpr int32_t kBombSource = 26;
constexpr int32_t kRocketSource = 24;
constexpr int32_t kFreezeSkill = 1;

// The cast is unchecked, so whatever goes into m_pSp01s must be an Sp01.
Sp01* asSp01(engine::Ref* r) {
    return static_cast<Sp01*>(r);
}

}  // namespace

Sp01Boss::Sp01Boss() {
    setm_pSp01s(engine::Array::create());
    setm_pPTSp01s(engine::Dictionary::create());
    setm_pGirl(engine::Array::create());
    setm_pBoy(engine::Array::create());
    setm_pDog(engine::Array::create());
    setm_pBigTeacher(engine::Array::create());
    setm_pBigTeacherChild(engine::Array::create());
    setm_pBigSPTeacher(engine::Array::create());
    setm_pBigGuard(engine::Array::create());
    // The pools are keyed by kind, from 0 up to kSp01KindCount - 1. A kind whose pool could not be
    // made gets no entry, and getPool() then answers null for it.
    for (int32_t kind = 0; kind < kSp01KindCount; ++kind) {
        Sp01Pool* pool = Sp01Pool::create();
        if (!pool) continue;
        // The map holds plain pointers, so this reference keeps the pool alive until the
        // destructor releases it.
        pool->retain();
        m_mSp01Pools[kind] = pool;
    }
}

Sp01Boss::~Sp01Boss() {
    engine::safeRelease(m_pSp01s);
    engine::safeRelease(m_pdarklayerba);
    engine::safeRelease(m_pGirl);
    engine::safeRelease(m_pBoy);
    engine::safeRelease(m_pDog);
    engine::safeRelease(m_pBigTeacher);
    engine::safeRelease(m_pBigTeacherChild);
    engine::safeRelease(m_pBigSPTeacher);
    engine::safeRelease(m_pBigGuard);
    // The turrets are children of the map as well, so releasing the dictionary alone would leave
    // them standing there. They are taken off first, while the dictionary still holds them.
    if (m_pPTSp01s) {
        for (const auto& [name, turret] : *m_pPTSp01s) {
            if (auto* node = static_cast<engine::Node*>(turret)) node->removeFromParentAndCleanup(true);
        }
    }
    engine::safeRelease(m_pPTSp01s);
    for (auto& [kind, pool] : m_mSp01Pools) engine::safeRelease(pool);
}

void Sp01Boss::setm_pdarklayerba(darklayerba* script) {
    engine::assignRetained(m_pdarklayerba, script);
}

// ---- the wave file ------------------------------------------------------------------------------

std::string Sp01Boss::waveFileName(int chapter, int level) {
    // Chapter 0, level 1 gives "out/out12.plist".
    return "out/out" + std::to_string(chapter + 1) + std::to_string(level + 1) + ".plist";
}

bool Sp01Boss::loadWaveFile(const std::string& file, engine::ValueMap* out, std::string* why) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        if (why) *why = "no wave file " + file;
        return false;
    }
    return parseWaveFile(files->getStringFromFile(file), file, out, why);
}

// Works on a local dictionary and hands it over only after the last check, so a rejected file
// leaves *out untouched. Both out and why may be null.
bool Sp01Boss::parseWaveFile(std::string_view text, const std::string& source, engine::ValueMap* out,
                             std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    engine::ValueMap dict;
    if (text.empty() || !engine::plist::parseDict(text, &dict, source))
        return fail("wave file " + source + " is damaged");
    const int waves = dict.intFor("waveNum");
    if (waves < 1) return fail("wave file " + source + " has no waves");
    if (dict.intFor("outNum") < 0) return fail("wave file " + source + " has a negative queue count");
    // Collected first and logged after the loop, so a file rejected at a later wave gives its
    // reason without these warnings.
    std::vector<int> stuck;
    // Waves are numbered from 1: a "waveNum" of 3 asks for "wave1", "wave2" and "wave3".
    for (int w = 1; w <= waves; ++w) {
        const engine::Value& wave = dict.at("wave" + std::to_string(w));
        // "timelines" is looked up only in a dictionary. For any other type the reference is bound
        // to the wave itself, just to have a value, and the type test below rejects it.
        const engine::Value& lines =
            wave.getType() == engine::Value::Type::Dictionary ? wave.asValueMap().at("timelines") : wave;
        if (wave.getType() != engine::Value::Type::Dictionary || lines.getType() != engine::Value::Type::Array) {
            return fail("wave file " + source + " lacks the timelines of wave " + std::to_string(w));
        }
        if (lines.asValueVector().empty()) stuck.push_back(w);
    }
    // Playable, but such a wave never ends: say so where the level designer will look.
    for (int w : stuck) {
        engine::logWarn(kTag, "wave file " + source + ": wave " + std::to_string(w) +
                                  " has no timelines; the battle stays in that wave");
    }
    if (out) *out = std::move(dict);
    return true;
}

// ---- set-up ---------------------------------------------------------------------------------------

bool Sp01Boss::initSp01s() {
    const UISetLayerb* state = UISetLayerb::shared();
    return initSp01sFromFile(waveFileName(state->m_nCurBigLevel, state->m_nCurLittleLevel));
}

// A failed load returns before anything is replaced, so the script and the turrets stay as they
// were.
bool Sp01Boss::initSp01sFromFile(const std::string& file) {
    std::string why;
    engine::ValueMap waves;
    if (!loadWaveFile(file, &waves, &why)) {
        engine::logError(kTag, why);
        return false;
    }
    initSp01sFromData(waves);
    return true;
}

void Sp01Boss::initSp01sFromData(const engine::ValueMap& waveFile) {
    setm_pdarklayerba(darklayerba::create(this, waveFile));
    initPTSp01s();
}

void Sp01Boss::initPTSp01s() {
    // A fresh dictionary is set even when there is no map, so turrets of an earlier set-up can no
    // longer be found by name.
    setm_pPTSp01s(engine::Dictionary::create());
    IOBuiledLay* layer = map();
    if (!layer) return;
    for (const engine::ValueMap& point : layer->getTurretPoints()) {
        Turret* turret = Turret::create(point.stringFor("plist"));
        if (!turret) continue;
        const float y = point.floatFor("y");
        turret->setPosition(point.floatFor("x"), y);
        // The point's name is the key by which createASp01() later wakes the turret, so it has to
        // match the name in the wave script.
        m_pPTSp01s->setObject(turret, point.stringFor("name"));
        layer->addChild(turret, mapdepth::lowered(mapdepth::forY(y), mapdepth::kTurretBelow));
    }
}

// Makes new enemies on each call without looking at what the pool holds already. The second boss
// brings 20 spiders of another kind with it; the third boss gets 8 of its own kind, because
// createASp01_SPTeacherChild() takes the split-off copies from that same pool.
void Sp01Boss::addASp01ToPool(int32_t kind) {
    auto fill = [this](int32_t k, int32_t count) {
        Sp01Pool* pool = getPool(k);
        if (!pool) return;
        for (int32_t i = 0; i < count; ++i) {
            if (Sp01* enemy = Sp01::create(k, 0.0f)) pool->putASp01(enemy);
        }
    };
    if (kind == kSp01Boss2) {
        fill(kSp01Boss2, 1);
        fill(kSp01Zhizhu, kSecondBossSpiders);
    } else if (kind == kSp01Boss03) {
        fill(kSp01Boss03, kThirdBossCopies);
    } else {
        fill(kind, 1);
    }
}

Sp01Pool* Sp01Boss::getPool(int32_t kind) const {
    auto it = m_mSp01Pools.find(kind);
    return it == m_mSp01Pools.end() ? nullptr : it->second;
}

Turret* Sp01Boss::getTurret(const std::string& name) const {
    return m_pPTSp01s ? static_cast<Turret*>(m_pPTSp01s->objectForKey(name)) : nullptr;
}

// Null while no stage scene exists, so callers test the result before they use it.
IOBuiledLay* Sp01Boss::map() const {
    return StageScene::stageScene ? StageScene::stageScene->getm_pIOBuiledLay() : nullptr;
}

// ---- the frame ------------------------------------------------------------------------------------

void Sp01Boss::update(float dt) {
    // 1. The HUD's enemy stop holds everything, the wave clock too.
    if (UISetLayerb::shared()->getStopSp01Move()) return;

    // 2. Freeze-all: only dying enemies move, until the time runs out.
    if (m_nGamePauseTime > 0.0f) {
        // With 1.0 s left and frames of 0.25 s, three frames hold the enemies and the fourth
        // brings the time to 0 and resumes them. Each of these frames returns early, so the wave
        // script, the enemy updates and the turrets go on from the frame after.
        m_nGamePauseTime -= dt;
        if (m_nGamePauseTime > 0.0f) {
            // Repeated every frame, so an enemy that got running again during the freeze is
            // stopped too.
            for (engine::Ref* r : *m_pSp01s) {
                if (asSp01(r)->isRunning()) pauseASp01(asSp01(r));
            }
            // Must follow the pausing loop, which also stops dying enemies; in the other order
            // they would stay frozen.
            for (engine::Ref* r : *m_pSp01s) {
                if (asSp01(r)->getm_eCurActionState() == kSp01StateDie) resumeASp01(asSp01(r));
            }
        } else {
            resumeAllSp01();
        }
        return;
    }

    // 3. The wave script.
    if (m_pdarklayerba) m_pdarklayerba->update(dt);

    // 4. The active enemies as the list stood now: one added meanwhile waits for the next frame,
    // and a removal skips nobody.
    for (engine::Ref* r : *m_pSp01s) {
        Sp01* enemy = asSp01(r);
        enemy->update(dt);
        // The depth follows the height on the map, so it is worked out after the update that may
        // have moved the enemy.
        resort(enemy, mapdepth::forY(enemy->getPositionY()));
        // Tested right after the update, so an enemy that finishes in this frame is already off
        // the list when the end of the wave is checked below.
        if (enemy->getm_bRemove()) remvoeASp01(enemy);
    }

    // 5. The wave is over once its last timeline fired and nobody is left, a hidden waiting
    // enemy included.
    if (m_pdarklayerba && m_pSp01s->empty() && m_pdarklayerba->getm_bWaitForNextWave()) {
        StageScene* stage = StageScene::stageScene;
        // With three waves, an empty map wins the battle in wave 3 and leads to the next wave in
        // waves 1 and 2. The test must come before initWaveData(), which sets up the next wave.
        if (m_pdarklayerba->getm_nCurWave() == m_pdarklayerba->getm_nWaveNum()) {
            if (stage) stage->do_GameWin();
            return;
        }
        m_pdarklayerba->initWaveData();
        // If the flag stayed set, the next moment with an empty list would end the new wave before
        // its timelines had run.
        m_pdarklayerba->setm_bWaitForNextWave(false);
        ++m_nXianShiWaveNum;
        if (stage && stage->getm_pHud()) stage->getm_pHud()->showManySSCome();
        return;
    }

    // 6. The turrets.
    updateTurrets(dt);
}

void Sp01Boss::updateTurrets(float dt) {
    if (!m_pPTSp01s) return;
    // Works from a sorted copy of the names, so the update order does not depend on the
    // dictionary's own order. Each turret is looked up again because an earlier update may have
    // changed the dictionary.
    std::vector<std::string> names = m_pPTSp01s->allKeys();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Turret* turret = getTurret(name);
        if (!turret) continue;
        turret->update(dt);
        const int32_t depth = mapdepth::forY(turret->getPositionY());
        // Asked after the update, so a turret that changes between lying under the actors and
        // standing among them moves to its new depth in the same frame.
        resort(turret, turret->isLaidUnder() ? mapdepth::lowered(depth, mapdepth::kTurretBelow) : depth);
    }
}

void Sp01Boss::resort(engine::Node* actor, int32_t depth) {
    // An actor whose update took it off the map has no parent and needs no sorting.
    if (engine::Node* parent = actor->getParent()) parent->reorderChild(actor, depth);
}

// ---- spawning -------------------------------------------------------------------------------------

void Sp01Boss::createASp01(float waitFrames, const std::string& name, int32_t queue, const engine::Vec2& point) {
    // The parsed name decides what the other arguments mean. waitFrames is the entry wait of an
    // enemy, the number handed to a drop point, or the value a turret is woken with; a dialog
    // ignores it. The queue and the point matter to enemies alone.
    const QueueName q = QueueName::parse(name);
    switch (q.rule) {
        case QueueName::Rule::Enemy: {
            IOBuiledLay* layer = map();
            Sp01Pool* pool = getPool(q.kind);
            if (!layer || !pool) return;
            Sp01* enemy = pool->getASp01();
            // Still on the map from an earlier spawn: this name is dropped.
            if (!enemy || enemy->getParent()) return;
            engine::Vec2 at = point;
            // The exact origin stands for "no point given", so an enemy cannot be placed there by
            // passing it.
            if (at.x == 0.0f && at.y == 0.0f) {
                const std::vector<engine::Vec2>& entries = layer->getm_pEntrys();
                // Needed before the index is worked out: with no entries, size minus 1 would wrap
                // to a huge number.
                if (entries.empty()) return;
                // Queue n spawns at entry n; past the last entry at the last, below 1 at the first.
                const size_t index = queue < 1 ? 0 : std::min(static_cast<size_t>(queue), entries.size()) - 1;
                // With three entries, queue 2 takes index 1, queue 7 takes index 2 and queue 0
                // takes index 0. Values below 1 are caught before the cast to size_t, which would
                // turn a negative queue into a huge number and pick the last entry.
                at = entries[index];
            }
            enemy->rebirth(waitFrames, name);
            enemy->setPosition(at);
            // Having a parent is what marks a pooled enemy as in use, so joining the map and
            // joining the active list belong together; remvoeASp01() undoes both.
            layer->addChild(enemy, mapdepth::forY(at.y));
            m_pSp01s->addObject(enemy);
            return;
        }
        case QueueName::Rule::Drop:
            if (StageScene::stageScene) {
                // The fraction is cut off, so 12.9 is passed on as 12.
                StageScene::stageScene->initDropPoint(q.dropPoint,
                                                      mapdepth::saturate(mapdepth::truncToInt64(waitFrames)));
            }
            return;
        case QueueName::Rule::Turret:
            if (Turret* turret = getTurret(name)) turret->activeThisTurret(waitFrames);
            return;
        case QueueName::Rule::Dialog:
            if (!q.dialogKeys.empty() && StageScene::stageScene) StageScene::stageScene->showTextDialog(q.dialogKeys, true);
            return;
        case QueueName::Rule::Nothing:
            return;
    }
}

// Places the copy exactly at the point, with no lookup of an entry. If the pool offers no enemy,
// or one that is still on the map, no copy appears.
void Sp01Boss::createASp01_SPTeacherChild(float waitFrames, const std::string& name, const engine::Vec2& point,
                                          int32_t variationCount) {
    IOBuiledLay* layer = map();
    Sp01Pool* pool = getPool(kSp01Boss03);
    if (!layer || !pool) return;
    Sp01* enemy = pool->getASp01();
    if (!enemy || enemy->getParent()) return;
    enemy->rebirth(waitFrames, name);
    enemy->setPosition(point);
    enemy->setm_nVariationCount(variationCount);
    layer->addChild(enemy, mapdepth::forY(point.y));
    m_pSp01s->addObject(enemy);
    // An ordinary spawn can stay hidden while it waits to enter. The copy skips that: it is shown,
    // resumed and sent into the split state at once, keeping its direction.
    enemy->setVisible(true);
    resumeASp01(enemy);
    enemy->changeAction(kSp01StateSplit, enemy->getm_eDirection(), true);
}

// Accepts null, and also an enemy that is already off the map.
void Sp01Boss::remvoeASp01(Sp01* enemy) {
    if (!enemy) return;
    // The pool keeps it, so it outlives both removals.
    m_pSp01s->removeObject(enemy);
    if (enemy->getParent()) enemy->removeFromParentAndCleanup(false);
}

// ---- freezing -------------------------------------------------------------------------------------

void Sp01Boss::pauseASp01(Sp01* enemy) {
    // The Sp01:: qualifier matters: without it the method would call itself.
    Sp01::pauseASp01(enemy);
}

void Sp01Boss::resumeASp01(Sp01* enemy) {
    Sp01::resumeASp01(enemy);
}

void Sp01Boss::pauseAllSp01() {
    for (engine::Ref* r : *m_pSp01s) pauseASp01(asSp01(r));
}

void Sp01Boss::resumeAllSp01() {
    for (engine::Ref* r : *m_pSp01s) resumeASp01(asSp01(r));
}

void Sp01Boss::initPauseSp01() {
    // Sets the time rather than adding to it, so a second freeze restarts the count. The enemies
    // are stopped here at once instead of on the next frame, and the freeze holds even if the
    // picture below cannot be shown.
    m_nGamePauseTime = UISetLayerb::shared()->getCurSkillUpdateValue(kFreezeSkill);
    pauseAllSp01();
    StageScene* stage = StageScene::stageScene;
    if (!stage) return;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kPausePicture);
    if (!picture) {
        engine::logWarn(kTag, std::string("no frame ") + kPausePicture + " for the freeze");
        return;
    }
    picture->setPosition(400.0f, 240.0f);
    stage->addChild(picture, kPausePictureZ);
    // Two actions run side by side: this endless one makes the picture beat once a second, while
    // the next one times its end and removes it.
    picture->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.01f), engine::ScaleTo::create(0.5f, 1.0f))));
    // A freeze of 3 s starts the fade after 3 s and removes the picture at 3.5 s. The delay is
    // fixed at this moment and does not follow later changes of m_nGamePauseTime; max() keeps a
    // negative time from becoming a negative delay.
    picture->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(0.0f, m_nGamePauseTime)),
                                                engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}

// ---- questions ------------------------------------------------------------------------------------

void Sp01Boss::hurtActiveSp01s(const engine::Vec2& point, int32_t radius, int32_t source) {
    // The distance runs between positions, not outlines: with a radius of 100, an enemy at exactly
    // 100 is hit and one at 101 is not.
    for (engine::Ref* r : *m_pSp01s) {
        Sp01* enemy = asSp01(r);
        if (!enemy->bCanNotHurt() && enemy->getPosition().distance(point) <= static_cast<float>(radius)) {
            enemy->changeToHurt(source);
        }
    }
}

// Turrets are spared here; hurtSp01_from_rpg() is the one that reaches them too.
void Sp01Boss::hurtSp01_from_fullScreenBomb(const engine::Vec2& point, int32_t radius) {
    hurtActiveSp01s(point, radius, kBombSource);
}

void Sp01Boss::hurtSp01_from_rpg(const engine::Vec2& point, int32_t radius) {
    hurtActiveSp01s(point, radius, kRocketSource);
    if (!m_pPTSp01s) return;
    for (const auto& [name, r] : *m_pPTSp01s) {
        auto* turret = static_cast<Turret*>(r);
        if (!turret->bCanNotHurtPT() && turret->getPosition().distance(point) <= static_cast<float>(radius)) {
            turret->changeToHurt(kRocketSource);
        }
    }
}

bool Sp01Boss::getNearestSp01OfPoint(const engine::Vec2& point, float maxDistance, engine::Vec2* target,
                                     bool* isTurret) const {
    // Cleared before the search, so after a failure the target reads (0, 0). isTurret is written
    // only when a candidate is accepted, so the return value has to be checked before it is read.
    if (target) *target = engine::Vec2{0.0f, 0.0f};
    if (m_pSp01s->empty()) return false;
    int32_t best = 2147483647;
    bool found = false;
    auto consider = [&](const Sp01* candidate, bool turret) {
        const float d = candidate->getPosition().distance(point);
        // The limit itself is out of range, but an equal best distance is accepted: of two
        // candidates at exactly 50, the later one wins, and turrets come after enemies. The
        // comparison is in double because a float cannot hold the starting value 2147483647
        // exactly.
        if (!(static_cast<double>(d) <= best && d < maxDistance)) return;
        if (target) *target = candidate->getPosition();
        if (isTurret) *isTurret = turret;
        best = mapdepth::saturate(mapdepth::truncToInt64(d));
        found = true;
    };
    for (engine::Ref* r : *m_pSp01s) {
        if (!asSp01(r)->bCanNotHurt()) consider(asSp01(r), false);
    }
    if (m_pPTSp01s) {
        for (const auto& [name, r] : *m_pPTSp01s) {
            if (!static_cast<Turret*>(r)->bCanNotHurtPT()) consider(static_cast<Turret*>(r), true);
        }
    }
    return found;
}

// Looks at the active list, so enemies still waiting or dying count, while those resting in a pool
// do not.
bool Sp01Boss::isSp01StillInStage(int32_t kind) const {
    for (engine::Ref* r : *m_pSp01s) {
        if (asSp01(r)->getKind() == kind) return true;
    }
    return false;
}

bool Sp01Boss::rollDrop(int32_t chance, int32_t most, int32_t fewest, int32_t* count) {
    // The chance is in percent: at 30, draws ending in 0 to 29 succeed and 30 to 99 fail. A
    // failure uses up one random number, a success with a valid range two.
    if (gameRand() % 100 >= chance) return false;
    int32_t n = fewest;
    // A maximum below the minimum has no range to draw from (the draw would divide by zero or
    // a negative number): the count is the minimum. The span is counted in 64 bits.
    if (most >= fewest) {
        // For 2 to 5 the span is 4, so the remainder 0 to 3 gives a count from 2 to 5, both ends
        // included.
        const int64_t span = static_cast<int64_t>(most) - fewest + 1;
        n = static_cast<int32_t>(fewest + gameRand() % span);
    }
    if (count) *count = n;
    return true;
}

bool Sp01Boss::createCoins(const Sp01* enemy, int32_t* count) const {
    // A null enemy drops nothing and uses up no random number.
    return enemy && rollDrop(enemy->getCoinChance(), enemy->getCoinMax(), enemy->getCoinMin(), count);
}

bool Sp01Boss::createSunshine(const Sp01* enemy, int32_t* count) const {
    return enemy && rollDrop(enemy->getSunshineChance(), enemy->getSunshineMax(), enemy->getSunshineMin(), count);
}
