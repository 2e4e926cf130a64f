/*
 * Turns a wave file into enemies by time. init copies the file, has the director fill its pools
 * for the largest demand and loads wave 1; update then adds up the frame times and lets a due
 * timeline create its enemies through the director. initWaveData brings in the next wave's
 * timelines and restarts the clock, and m_bWaitForNextWave tells that a wave's last timeline has
 * fired.
 */
#include "battle/darklayerba.h"

#include <algorithm>
#include <new>
#include <string>

#include "actors/Sp01.h"
#include "battle/EBasa.h"
#include "battle/QueueName.h"
#include "battle/Sp01Boss.h"

namespace {

const engine::ValueVector& timelinesOf(const engine::ValueMap& waveFile, int32_t wave) {
    return waveFile.mapFor("wave" + std::to_string(wave)).vectorFor("timelines");
}

}  // namespace

darklayerba* darklayerba::create(Sp01Boss* director, const engine::ValueMap& waveFile) {
    darklayerba* script = new (std::nothrow) darklayerba();
    if (script && script->init(director, waveFile)) {
        script->autorelease();
        return script;
    }
    delete script;
    return nullptr;
}

darklayerba::~darklayerba() {
    engine::safeRelease(m_pTimeLines);
}

bool darklayerba::init(Sp01Boss* director, const engine::ValueMap& waveFile) {
    if (!engine::Node::init()) return false;
    m_pDirector = director;
    m_pPlistDic = waveFile;
    m_nWaveNum = m_pPlistDic.intFor("waveNum");
    m_nOutNumAll = m_pPlistDic.intFor("outNum");
    setm_pTimeLines(engine::Array::create());
    initSp01sPool();
    initWaveData();
    return true;
}

// Takes the largest count of a single wave, not the sum: 3 names of a kind in wave 1 and 5 in wave
// 2 give 5. Names whose kind comes back negative are not counted.
std::array<int32_t, kSp01KindCount> darklayerba::poolNeeds(const engine::ValueMap& waveFile) {
    std::array<int32_t, kSp01KindCount> most{};
    const int32_t waves = waveFile.intFor("waveNum");
    const int32_t outNum = waveFile.intFor("outNum");
    for (int32_t w = 1; w <= waves; ++w) {
        std::array<int32_t, kSp01KindCount> count{};
        for (const engine::Value& line : timelinesOf(waveFile, w)) {
            for (const auto& [n, queue] : EBasa::queuesOf(line.asValueMap(), outNum)) {
                for (const engine::Value& name : queue->vectorFor("duilie")) {
                    const int32_t kind = QueueName::poolKindOf(name.asString());
                    if (kind >= 0) ++count[static_cast<size_t>(kind)];
                }
            }
        }
        for (size_t k = 0; k < most.size(); ++k) most[k] = std::max(most[k], count[k]);
    }
    return most;
}

void darklayerba::initSp01sPool() {
    if (!m_pDirector) return;
    const std::array<int32_t, kSp01KindCount> needs = poolNeeds(m_pPlistDic);
    for (int32_t kind = 0; kind < kSp01KindCount; ++kind) {
        for (int32_t i = 0; i < needs[static_cast<size_t>(kind)]; ++i) m_pDirector->addASp01ToPool(kind);
    }
}

void darklayerba::initWaveData() {
    // The counter starts at 0, so the first call gives wave 1; with 3 waves it runs 1, 2, 3, 1.
    if (++m_nCurWave > m_nWaveNum) m_nCurWave = 1;
    m_fHasRunTime = 0.0f;
    // Below every index, so that timeline 0 passes the order check in update.
    m_nCurTimeLine = -1;
    engine::Array* lines = engine::Array::create();
    for (const engine::Value& line : timelinesOf(m_pPlistDic, m_nCurWave)) {
        if (EBasa* timeline = EBasa::create(line.asValueMap(), m_nOutNumAll)) lines->addObject(timeline);
    }
    setm_pTimeLines(lines);
}

void darklayerba::update(float dt) {
    m_fHasRunTime += dt;
    const size_t count = m_pTimeLines->count();
    // Two timelines that both start at 1.0 fire in successive updates. If 2.0 is listed before
    // 1.0, the later entry fires first and the earlier one is then passed over, so the list has to
    // be ordered by start time.
    for (size_t i = 0; i < count; ++i) {
        const auto* line = static_cast<const EBasa*>(m_pTimeLines->objectAtIndex(i));
        // Strictly after its start time, and never one listed before the last fired.
        if (!(line->getm_fStartTime() < m_fHasRunTime) || static_cast<int64_t>(i) <= m_nCurTimeLine) continue;
        m_nCurTimeLine = static_cast<int32_t>(i);
        line->createSp01(m_pDirector);
        if (i + 1 == count) m_bWaitForNextWave = true;
        return;
    }
}
