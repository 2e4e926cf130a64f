/*
 * Stands between the game and the audio engine with two sound switches and three fixed effect
 * lists. Each load method has an unload partner that walks the same list. The switch setters only
 * store a flag: playEffect reads its switch at every call, but the music switch is read only when
 * playMusic starts a track. Changing the music switch during a track therefore also needs
 * pauseMusic or resumeMusic to be heard.
 */
#include "app/MusicHelper.h"

#include "engine/system/AudioEngine.h"

namespace {

MusicHelper* s_pShared = nullptr;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

}  // namespace

MusicHelper* MusicHelper::shared() {
    if (!s_pShared) s_pShared = new MusicHelper();
    return s_pShared;
}

void MusicHelper::purgeShared() {
    delete s_pShared;
    s_pShared = nullptr;
}

MusicHelper::MusicHelper()
    : m_vGameEffects{"raw/baretter.mp3", "raw/daodan.mp3",    "raw/dead.mp3",      "raw/ice.mp3",
                     "raw/jiequ.mp3",    "raw/lose.mp3",      "raw/m16.mp3",       "raw/reload.mp3",
                     "raw/shotgun.mp3",  "raw/shouqiang.mp3", "raw/shoushang.mp3", "raw/win.mp3",
                     "raw/zadan.mp3",    "raw/jiao1.mp3",     "raw/jiao2.mp3",     "raw/jiao3.mp3",
                     "raw/zuanshi.mp3",  "raw/jinbi.mp3"},
      m_vUIEffects{"raw/levelup.mp3"},
      m_vCommonEffects{"raw/anjian.mp3"} {}

MusicHelper::~MusicHelper() {
    // Ends the engine for all its users, not just for the effects listed here.
    audio()->end();
}

void MusicHelper::loadGAMEEffect() {
    for (const auto& path : m_vGameEffects) audio()->preloadEffect(path);
}

void MusicHelper::unLoadGAMEEffect() {
    for (const auto& path : m_vGameEffects) audio()->unloadEffect(path);
}

void MusicHelper::loadUIEffect() {
    for (const auto& path : m_vUIEffects) audio()->preloadEffect(path);
}

void MusicHelper::unLoadUIEffect() {
    for (const auto& path : m_vUIEffects) audio()->unloadEffect(path);
}

void MusicHelper::loadCOMMONEffect() {
    for (const auto& path : m_vCommonEffects) audio()->preloadEffect(path);
}

void MusicHelper::unLoadCOMMONEffect() {
    for (const auto& path : m_vCommonEffects) audio()->unloadEffect(path);
}

void MusicHelper::loadMusic(const std::string& path) {
    audio()->preloadBackgroundMusic(path);
}

void MusicHelper::unLoadMusic() {
    audio()->stopBackgroundMusic(true);
}

void MusicHelper::stopMusic(bool release) {
    audio()->stopBackgroundMusic(release);
}

void MusicHelper::playMusic(const std::string& path, bool loop) {
    // The track starts even with music off, so a later resumeMusic makes it audible partway
    // through. The volume is then set in both cases, because the engine may still hold the level
    // left by an earlier track.
    audio()->playBackgroundMusic(path, loop);
    if (m_bPlayMusic) {
        resumeMusic();
    } else {
        pauseMusic();
    }
}

void MusicHelper::pauseMusic() {
    audio()->setBackgroundMusicVolume(0.0f);
}

void MusicHelper::resumeMusic() {
    audio()->setBackgroundMusicVolume(1.0f);
}

unsigned MusicHelper::playEffect(const std::string& path, bool loop) {
    // The switch stops new effects only; one that is already sounding plays on.
    if (!m_bPlayEffect) return 0;
    return audio()->playEffect(path, loop);
}
