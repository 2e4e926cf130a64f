#pragma once
// The one way the game plays music and effects: two sound switches and the effect preload lists.
// Music off mutes the track (volume 0) instead of stopping it, so it keeps its place.
#include <string>
#include <vector>

class MusicHelper final {
public:
    static MusicHelper* shared();
    static void purgeShared();

    virtual bool getm_bPlayMusic() const { return m_bPlayMusic; }
    virtual void setm_bPlayMusic(bool on) { m_bPlayMusic = on; }
    virtual bool getm_bPlayEffect() const { return m_bPlayEffect; }
    virtual void setm_bPlayEffect(bool on) { m_bPlayEffect = on; }

    void loadGAMEEffect();
    void unLoadGAMEEffect();
    void loadUIEffect();
    void unLoadUIEffect();
    void loadCOMMONEffect();
    void unLoadCOMMONEffect();

    void loadMusic(const std::string& path);
    void unLoadMusic();
    void stopMusic(bool release);
    // Starts the track, then applies the music switch (audible or muted).
    void playMusic(const std::string& path, bool loop);
    void pauseMusic();
    void resumeMusic();
    // Plays only while the effect switch is on; returns the play's id, 0 when nothing played.
    unsigned playEffect(const std::string& path, bool loop = false);

    const std::vector<std::string>& gameEffects() const { return m_vGameEffects; }
    const std::vector<std::string>& uiEffects() const { return m_vUIEffects; }
    const std::vector<std::string>& commonEffects() const { return m_vCommonEffects; }

    // Ends the audio engine, then frees the lists.
    ~MusicHelper();

private:
    MusicHelper();

    bool m_bPlayMusic = true;
    bool m_bPlayEffect = true;
    std::vector<std::string> m_vGameEffects;
    std::vector<std::string> m_vUIEffects;
    std::vector<std::string> m_vCommonEffects;
};
