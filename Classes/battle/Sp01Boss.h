#pragma once
// The battle's enemy director: reads the level's wave file at loading, and each frame of a
// running battle advances the waves, the enemies and the turrets. Pools, spawning, wave ends
// and the win fill in here. Owned (deleted) by the battle layer.
#include <cstdint>
#include <string>

#include "engine/core/Array.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

class Sp01Boss : public engine::Ref {
public:
    Sp01Boss();
    ~Sp01Boss() override;

    virtual engine::Array* getm_pSp01s() const { return m_pSp01s; }
    virtual void setm_pSp01s(engine::Array* a) { engine::assignRetained(m_pSp01s, a); }
    virtual int32_t getm_nXianShiWaveNum() const { return m_nXianShiWaveNum; }
    virtual void setm_nXianShiWaveNum(int32_t n) { m_nXianShiWaveNum = n; }
    virtual float getm_nGamePauseTime() const { return m_nGamePauseTime; }
    virtual void setm_nGamePauseTime(float t) { m_nGamePauseTime = t; }

    // "out/out%d%d.plist" for the chapter and level indexes (from 0).
    static std::string waveFileName(int chapter, int level);
    // Reads and checks a wave file: a dictionary with "waveNum" of at least 1, "outNum" not
    // negative, and every "wave%d" up to "waveNum" a dictionary with a "timelines" array. False
    // with the reason when it is missing or damaged.
    static bool loadWaveFile(const std::string& file, engine::ValueMap* out, std::string* why);

    // Set-up at loading: reads the wave file of the current selection. False (with a log line)
    // when the file is missing or damaged; the level is then not playable.
    bool initSp01s();
    bool initSp01sFromFile(const std::string& file);
    // The battle layer's E step.
    void update(float dt);

    const engine::ValueMap& getWaveData() const { return m_dWaves; }
    int32_t getWaveNum() const { return m_dWaves.intFor("waveNum"); }
    // Seconds the wave clock ran (only while the director runs and is not stopped).
    float getRunTime() const { return m_fRunTime; }

private:
    engine::Array* m_pSp01s = nullptr;
    int32_t m_nXianShiWaveNum = 0;
    float m_nGamePauseTime = 0.0f;
    engine::ValueMap m_dWaves;
    float m_fRunTime = 0.0f;
};
