#pragma once
// A particle emitter loaded from a particle property list. Nothing is drawn headless and no random
// numbers are drawn (the game's random sequence must not depend on effects), but the emitter keeps
// the timing that game code relies on: it emits for "duration" seconds (-1: until stopped), its
// particles live "particleLifespan" seconds, and when the last one is gone it is finished and, if
// asked, removes itself from its parent.
#include <deque>
#include <string>

#include "engine/core/NodeRGBA.h"
#include "engine/draw/Texture2D.h"
#include "engine/core/Value.h"

namespace engine {

enum class ParticlePositionType { Free, Relative, Grouped };

class ParticleSystem : public NodeRGBA, public BlendProtocol {
public:
    static constexpr float kDurationInfinity = -1.0f;

    // Null (and a log line) when the file is missing or holds no particle dictionary.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned total);
    ParticleSystem() = default;
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plistFile);
    // `folder` resolves the texture file name.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& folder);
    bool initWithTotalParticles(unsigned total);

    void update(float dt) override;
    void onEnter() override;

    // Stops emitting; live particles run out their life.
    void stopSystem();
    // Starts over: emitting again, no particles, elapsed 0.
    void resetSystem();
    // Emitting now.
    bool isActive() const { return m_active; }
    unsigned getParticleCount() const { return static_cast<unsigned>(m_lives.size()); }
    bool isFull() const { return getParticleCount() >= m_totalParticles; }
    // Not emitting and no particle left.
    bool isFinished() const { return !m_active && m_lives.empty(); }
    float getElapsed() const { return m_elapsed; }

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    unsigned getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(unsigned total) { m_totalParticles = total; }
    float getLife() const { return m_life; }
    void setLife(float life) { m_life = life < 0 ? 0 : life; }
    float getLifeVar() const { return m_lifeVar; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate < 0 ? 0 : rate; }
    void setAutoRemoveOnFinish(bool value) { m_autoRemoveOnFinish = value; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setPositionType(ParticlePositionType type) { m_positionType = type; }
    ParticlePositionType getPositionType() const { return m_positionType; }
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(const Vec2& position) { m_sourcePosition = position; }

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getTextureFileName() const { return m_textureFileName; }
    Texture2D* getTexture() const { return m_texture; }
    // The whole dictionary the emitter was read from.
    const ValueMap& getConfig() const { return m_config; }

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

private:
    std::string m_fileName;
    std::string m_textureFileName;
    Texture2D* m_texture = nullptr;
    ValueMap m_config;
    float m_duration = kDurationInfinity;
    unsigned m_totalParticles = 0;
    float m_life = 0;
    float m_lifeVar = 0;
    float m_emissionRate = 0;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    bool m_removed = false;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    Vec2 m_sourcePosition;
    BlendFunc m_blendFunc = BlendFunc::additive();
    std::deque<float> m_lives;  // remaining life of each live particle, oldest first
};

}  // namespace engine
