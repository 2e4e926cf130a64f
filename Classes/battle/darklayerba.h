#pragma once
// The level's wave script: it holds the wave file, sizes the enemy pools from it before the
// battle starts, and fires the current wave's timelines by the time since the wave began, at most
// one a frame. The enemy director creates it, updates it in every frame it runs and moves it to
// the next wave. A plain node, never added to the scene.
#include <array>
#include <cstdint>

#include "actors/Sp01.h"
#include "engine/core/Array.h"
#include "engine/core/Node.h"
#include "engine/core/Value.h"

class Sp01Boss;

class darklayerba : public engine::Node {
public:
    // A script over a checked wave file (Sp01Boss::loadWaveFile), sizing `director`'s pools.
    static darklayerba* create(Sp01Boss* director, const engine::ValueMap& waveFile);
    ~darklayerba() override;

    virtual engine::Array* getm_pTimeLines() const { return m_pTimeLines; }
    virtual void setm_pTimeLines(engine::Array* lines) { engine::assignRetained(m_pTimeLines, lines); }
    virtual float getm_fHasRunTime() const { return m_fHasRunTime; }
    virtual void setm_fHasRunTime(float seconds) { m_fHasRunTime = seconds; }
    virtual int32_t getm_nCurTimeLine() const { return m_nCurTimeLine; }
    virtual void setm_nCurTimeLine(int32_t index) { m_nCurTimeLine = index; }
    virtual int32_t getm_nCurWave() const { return m_nCurWave; }
    virtual void setm_nCurWave(int32_t wave) { m_nCurWave = wave; }
    virtual int32_t getm_nCurRealityWave() const { return m_nCurRealityWave; }
    virtual void setm_nCurRealityWave(int32_t wave) { m_nCurRealityWave = wave; }
    virtual int32_t getm_nWaveNum() const { return m_nWaveNum; }
    virtual void setm_nWaveNum(int32_t n) { m_nWaveNum = n; }
    virtual int32_t getm_nOutNumAll() const { return m_nOutNumAll; }
    virtual void setm_nOutNumAll(int32_t n) { m_nOutNumAll = n; }
    virtual int32_t getm_nCurWaveDelay() const { return m_nCurWaveDelay; }
    virtual void setm_nCurWaveDelay(int32_t n) { m_nCurWaveDelay = n; }
    virtual int32_t getm_nOutNum() const { return m_nOutNum; }
    virtual void setm_nOutNum(int32_t n) { m_nOutNum = n; }
    virtual bool getm_bWaitForNextWave() const { return m_bWaitForNextWave; }
    virtual void setm_bWaitForNextWave(bool wait) { m_bWaitForNextWave = wait; }
    virtual const engine::ValueMap& getm_pPlistDic() const { return m_pPlistDic; }
    virtual void setm_pPlistDic(const engine::ValueMap& dict) { m_pPlistDic = dict; }

    // Reads the file, sizes the pools and prepares wave 1. Always true.
    using engine::Node::init;
    virtual bool init(Sp01Boss* director, const engine::ValueMap& waveFile);
    // Advances the wave clock by dt and fires at most one timeline.
    void update(float dt) override;
    // Moves to the next wave (after the last, back to the first) with its clock at 0.
    void initWaveData();
    // Asks the director for as many enemies of each kind as the busiest wave names.
    void initSp01sPool();

    // Per Sp01Kind, the most names of that kind in any one wave of the file.
    static std::array<int32_t, kSp01KindCount> poolNeeds(const engine::ValueMap& waveFile);

protected:
    darklayerba() = default;

private:
    engine::Array* m_pTimeLines = nullptr;
    float m_fHasRunTime = 0.0f;
    int32_t m_nCurTimeLine = -1;
    int32_t m_nCurWave = 0;
    int32_t m_nWaveNum = 0;
    int32_t m_nOutNumAll = 0;
    bool m_bWaitForNextWave = false;
    engine::ValueMap m_pPlistDic;
    int32_t m_nCurRealityWave = 0;
    int32_t m_nCurWaveDelay = 0;
    int32_t m_nOutNum = 0;
    Sp01Boss* m_pDirector = nullptr;  // the owner
};
