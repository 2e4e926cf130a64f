#pragma once
// The audio engine, headless: nothing is heard, every call is recorded so tests can read what
// the game asked for (the current track, its state and volume, the effects preloaded and played).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioEngine {
public:
    enum class MusicState { None, Playing, Paused, Stopped };

    struct EffectPlay {
        unsigned id;
        std::string path;
        bool loop;
        bool stopped;
    };

    static AudioEngine* getInstance();
    // Same as a fresh start; tests call it between cases.
    static void destroyInstance();
    static void reset() { destroyInstance(); }

    // Background music.
    void preloadBackgroundMusic(std::string_view path);
    void playBackgroundMusic(std::string_view path, bool loop = false);
    // Stops the track; with release its preloaded data goes too.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return m_musicState == MusicState::Playing; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // Effects.
    void preloadEffect(std::string_view path);
    // Returns a new id (never 0) for this play.
    unsigned playEffect(std::string_view path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects() { m_effectsPaused = true; }
    void resumeAllEffects() { m_effectsPaused = false; }
    void unloadEffect(std::string_view path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // Stops everything and releases all data; the engine can be used again afterwards.
    void end();

    // What tests read.
    const std::string& currentMusic() const { return m_music; }
    MusicState musicState() const { return m_musicState; }
    bool musicLoops() const { return m_musicLoop; }
    const std::vector<std::string>& preloadedMusic() const { return m_preloadedMusic; }
    bool isEffectPreloaded(std::string_view path) const;
    // What the game preloaded (playing does not preload), in order; an unloaded effect leaves the list.
    const std::vector<std::string>& preloadedEffects() const { return m_preloadedEffects; }
    // Every effect played, in order, including stopped ones.
    const std::vector<EffectPlay>& effectPlays() const { return m_effectPlays; }
    std::vector<std::string> playedEffectPaths() const;
    // Every track started, in order.
    const std::vector<std::string>& playedMusic() const { return m_playedMusic; }
    bool effectsPaused() const { return m_effectsPaused; }
    int endCount() const { return m_endCount; }
    void clearRecords();

private:
    AudioEngine() = default;

    std::string m_music;
    MusicState m_musicState = MusicState::None;
    bool m_musicLoop = false;
    float m_musicVolume = 1.0f;
    std::vector<std::string> m_preloadedMusic;
    std::vector<std::string> m_playedMusic;

    std::vector<std::string> m_preloadedEffects;
    std::vector<EffectPlay> m_effectPlays;
    unsigned m_nextEffectId = 1;
    float m_effectsVolume = 1.0f;
    bool m_effectsPaused = false;
    int m_endCount = 0;

    static std::unique_ptr<AudioEngine> s_instance;
};

}  // namespace engine
