/*
 * Simulates only the timing of a particle effect, from a property list or a bare particle count.
 * Loading resolves the file, reads the dictionary and fills the emitter's settings, with unusable
 * numbers replaced by defaults. After that update() drives everything: it ages the live particles,
 * emits new ones while active, stops at the end of the duration and, if asked, detaches the
 * finished node. The queue of remaining lives, the emission credit and the elapsed time carry the
 * state between frames.
 */
#include "engine/draw/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/draw/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "particle";
// A file may ask for any count; the headless emitter only keeps a float per particle, but a
// hostile count must still not become an allocation.
constexpr unsigned kMaxParticles = 100000;

// Keeps the trailing slash so a file name can be appended directly: "fx/a.plist" gives "fx/", and
// "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A NaN let through would make the comparisons in update() false and stall the emitter.
float finiteOr(float v, float def) { return std::isfinite(v) ? v : def; }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithFile(plistFile)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned total) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithTotalParticles(total)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystem::~ParticleSystem() { safeRelease(m_texture); }

bool ParticleSystem::initWithTotalParticles(unsigned total) {
    if (!NodeRGBA::init()) return false;
    m_totalParticles = std::min(total, kMaxParticles);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plistFile);
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "particle file not found: %s", plistFile.c_str());
        return false;
    }
    const ValueMap dict = files->getValueMapFromFile(full);
    if (dict.empty()) {
        logf(LogLevel::Error, kTag, "particle file unreadable: %s", plistFile.c_str());
        return false;
    }
    m_fileName = plistFile;
    // Uses the folder of the name as requested, not of the resolved path.
    return initWithDictionary(dict, folderOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& folder) {
    const int requested = dictionary.intFor("maxParticles");
    // A negative count is turned into 0 first, since the cast to unsigned would make it huge.
    if (!initWithTotalParticles(requested > 0 ? static_cast<unsigned>(requested) : 0u)) return false;
    m_config = dictionary;
    m_duration = finiteOr(dictionary.floatFor("duration", kDurationInfinity), kDurationInfinity);
    m_life = std::max(0.0f, finiteOr(dictionary.floatFor("particleLifespan"), 0.0f));
    m_lifeVar = std::max(0.0f, finiteOr(dictionary.floatFor("particleLifespanVariance"), 0.0f));
    // The file may give a rate; otherwise the emitter keeps itself full.
    const float rate = finiteOr(dictionary.floatFor("emissionRate"), 0.0f);
    // 100 particles living 2 seconds give 50 per second. With no life the rate is 0, and update()
    // emits nothing.
    m_emissionRate = rate > 0 ? rate : (m_life > 0 ? static_cast<float>(m_totalParticles) / m_life : 0.0f);
    // The current blend values serve as defaults, so a file without these keys keeps additive
    // blending.
    m_blendFunc.src = static_cast<uint32_t>(dictionary.intFor("blendFuncSource", static_cast<int>(m_blendFunc.src)));
    m_blendFunc.dst =
        static_cast<uint32_t>(dictionary.intFor("blendFuncDestination", static_cast<int>(m_blendFunc.dst)));
    m_sourcePosition = Vec2(dictionary.floatFor("sourcePositionx"), dictionary.floatFor("sourcePositiony"));
    m_textureFileName = dictionary.stringFor("textureFileName");
    if (!m_textureFileName.empty()) {
        // A leading slash marks an absolute path, which is used without the folder.
        const std::string path = m_textureFileName.front() == '/' ? m_textureFileName : folder + m_textureFileName;
        assignRetained(m_texture, TextureCache::getInstance()->addImage(path));
    }
    return true;
}

void ParticleSystem::onEnter() {
    NodeRGBA::onEnter();
    // update() unschedules itself when it removes the node, so adding the node to a parent again
    // has to restore the schedule.
    if (!isUpdateScheduled()) scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_lives.clear();
    // Allows another automatic removal after the restarted run finishes.
    m_removed = false;
}

void ParticleSystem::update(float dt) {
    // Bad time steps count as 0; a negative one would lengthen lives, and a NaN would spoil every
    // stored value.
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    // Age first, so a particle born this frame lives its whole life.
    for (float& life : m_lives) life -= dt;
    while (!m_lives.empty() && m_lives.front() <= 0) m_lives.pop_front();

    if (m_active) {
        if (m_emissionRate > 0 && m_life > 0) {
            const float interval = 1.0f / m_emissionRate;
            // Collects unspent time across frames, so the rate holds when a frame is shorter than
            // the interval. At 50 per second the interval is 0.02; a step of 0.05 emits two and
            // leaves about 0.01.
            m_emitCounter += dt;
            while (m_emitCounter >= interval && m_lives.size() < m_totalParticles) {
                // Births go to the back and deaths come off the front. All get the same life,
                // without the variance, so the oldest expires first as long as the life setting is
                // unchanged.
                m_lives.push_back(m_life);
                m_emitCounter -= interval;
            }
            // While full, at most one interval of credit is kept; otherwise the time spent waiting
            // would burst out as soon as places became free.
            if (m_lives.size() >= m_totalParticles) m_emitCounter = std::min(m_emitCounter, interval);
        }
        m_elapsed += dt;
        // The infinite duration of -1 fails the first test. A duration of 0 stops after the first
        // update, and particles already born live on.
        if (m_duration >= 0 && m_elapsed >= m_duration) stopSystem();
    }

    // Reached in the same frame in which the last particle dies or emission stops. The flag keeps
    // the removal from running twice, and a node without a parent waits until it has one.
    if (isFinished() && m_autoRemoveOnFinish && !m_removed && getParent() != nullptr) {
        m_removed = true;
        unscheduleUpdate();
        // The parent's release waits for the pool drain, so this frame finishes safely.
        removeFromParentAndCleanup(true);
    }
}

std::string ParticleSystem::describeExtra() const {
    return m_fileName.empty() ? std::string() : "file=" + m_fileName;
}

}  // namespace engine
