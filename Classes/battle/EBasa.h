#pragma once
// One timeline of a wave: its start time and its spawn queues "out1" ... "out<outNum>". Firing it
// hands every name of every queue to the enemy director, name j of a queue waiting delay x j frames.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

class Sp01Boss;

class EBasa : public engine::Ref {
public:
    // A timeline built from its dictionary; the release pool holds it.
    static EBasa* create(const engine::ValueMap& timeline, int32_t outNumAll);

    virtual float getm_fStartTime() const { return m_fStartTime; }
    virtual void setm_fStartTime(float seconds) { m_fStartTime = seconds; }
    virtual int32_t getm_nOutNumAll() const { return m_nOutNumAll; }
    virtual void setm_nOutNumAll(int32_t n) { m_nOutNumAll = n; }
    virtual const engine::ValueMap& getm_pTimeWaves() const { return m_pTimeWaves; }
    virtual void setm_pTimeWaves(const engine::ValueMap& timeline) { m_pTimeWaves = timeline; }

    bool init(const engine::ValueMap& timeline, int32_t outNumAll);
    // Hands the queues' names to the director.
    void createSp01(Sp01Boss* director) const;

    // The queues "out%d" with 1 <= n <= outNum that the timeline has, by n. Found from the
    // timeline's own keys, so a huge "outNum" costs nothing.
    static std::vector<std::pair<int32_t, const engine::ValueMap*>> queuesOf(const engine::ValueMap& timeline,
                                                                            int32_t outNum);

private:
    EBasa() = default;

    float m_fStartTime = 0.0f;
    int32_t m_nOutNumAll = 0;
    engine::ValueMap m_pTimeWaves;
};
