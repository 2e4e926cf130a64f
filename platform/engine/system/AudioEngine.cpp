/*
 * Tracks what the game asks of its audio without producing sound here. Music is a single current
 * track with a state that the play, pause, resume, stop and rewind calls move along. Each effect
 * play is a record that stays listed after it stops, so the same list serves both for stopping
 * effects and as a history until clearRecords. Preloading only fills lists; playing does not
 * depend on it.
 */
#include "engine/system/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";

float clampVolume(float v) {
    // NaN needs its own check because comparisons with it are false, so std::clamp would return it
    // unchanged. Other values are limited: 1.5 becomes 1 and -0.2 becomes 0.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

void addOnce(std::vector<std::string>& list, std::string_view path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.emplace_back(path);
}

}  // namespace

std::unique_ptr<AudioEngine> AudioEngine::s_instance;

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance.reset(new AudioEngine());
    return s_instance.get();
}

void AudioEngine::destroyInstance() {
    s_instance.reset();
}

void AudioEngine::preloadBackgroundMusic(std::string_view path) {
    if (path.empty()) return;
    addOnce(m_preloadedMusic, path);
}

void AudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    if (path.empty()) {
        logWarn(kTag, "playBackgroundMusic without a file");
        return;
    }
    // A new track replaces the current one whatever its state, and the history gains an entry on
    // every call, repeats included.
    m_music = std::string(path);
    m_musicLoop = loop;
    m_musicState = MusicState::Playing;
    m_playedMusic.emplace_back(path);
}

void AudioEngine::stopBackgroundMusic(bool release) {
    // Any other state is left alone, which matters because rewindBackgroundMusic turns Stopped
    // into Playing.
    if (m_musicState == MusicState::Playing || m_musicState == MusicState::Paused)
        m_musicState = MusicState::Stopped;
    // Releasing only takes the track off the preload list. Its name stays in m_music, so a later
    // rewind still refers to it.
    if (release && !m_music.empty()) {
        m_preloadedMusic.erase(std::remove(m_preloadedMusic.begin(), m_preloadedMusic.end(), m_music),
                               m_preloadedMusic.end());
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    if (m_musicState == MusicState::Stopped) m_musicState = MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(std::string_view path) {
    if (path.empty()) return;
    addOnce(m_preloadedEffects, path);
}

unsigned AudioEngine::playEffect(std::string_view path, bool loop) {
    if (path.empty()) {
        logWarn(kTag, "playEffect without a file");
        return 0;
    }
    const unsigned id = m_nextEffectId++;
    // 0 is the result for a play that was refused, so the counter skips it when it wraps past the
    // largest unsigned value.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    m_effectPlays.push_back(EffectPlay{id, std::string(path), loop, false});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // The play is marked, not erased, so playedEffectPaths still reports it. An unknown id changes
    // nothing.
    for (auto& p : m_effectPlays)
        if (p.id == id) p.stopped = true;
}

void AudioEngine::stopAllEffects() {
    for (auto& p : m_effectPlays) p.stopped = true;
}

void AudioEngine::unloadEffect(std::string_view path) {
    m_preloadedEffects.erase(std::remove(m_preloadedEffects.begin(), m_preloadedEffects.end(), path),
                             m_preloadedEffects.end());
    // Unloading stops that effect's running plays, as a real engine frees their buffers.
    for (auto& p : m_effectPlays)
        if (p.path == path) p.stopped = true;
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
}

// Volumes, the track name and the play records survive this call; only playback state and the
// preload lists are reset.
void AudioEngine::end() {
    if (m_musicState == MusicState::Playing || m_musicState == MusicState::Paused)
        m_musicState = MusicState::Stopped;
    stopAllEffects();
    m_preloadedMusic.clear();
    m_preloadedEffects.clear();
    m_effectsPaused = false;
    ++m_endCount;
}

bool AudioEngine::isEffectPreloaded(std::string_view path) const {
    return std::find(m_preloadedEffects.begin(), m_preloadedEffects.end(), path) != m_preloadedEffects.end();
}

std::vector<std::string> AudioEngine::playedEffectPaths() const {
    std::vector<std::string> out;
    out.reserve(m_effectPlays.size());
    for (const auto& p : m_effectPlays) out.push_back(p.path);
    return out;
}

void AudioEngine::clearRecords() {
    // Ids handed out earlier match nothing after this, and m_nextEffectId keeps counting, so new
    // plays do not restart at 1.
    m_effectPlays.clear();
    m_playedMusic.clear();
}

}  // namespace engine
