/*
 * Checks the audio engine's bookkeeping: music state, volumes, and the records of what was
 * preloaded and played. The tests drive one shared engine through its play, pause, stop and
 * preload calls, then read the outcome back through its query methods. Because that engine
 * outlives a single test, the fixture resets it on both sides of the test body.
 */
#include <gtest/gtest.h>

#include "engine/system/AudioEngine.h"

namespace {

using engine::AudioEngine;
using State = AudioEngine::MusicState;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override { AudioEngine::reset(); }
    // Fetched anew at every use, so no test keeps a pointer across a reset().
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, MusicStates) {
    EXPECT_EQ(audio()->musicState(), State::None);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();  // nothing to pause
    EXPECT_EQ(audio()->musicState(), State::None);
    audio()->preloadBackgroundMusic("raw/menu.mp3");
    audio()->playBackgroundMusic("raw/menu.mp3", true);
    EXPECT_EQ(audio()->currentMusic(), "raw/menu.mp3");
    EXPECT_TRUE(audio()->musicLoops());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_EQ(audio()->musicState(), State::Paused);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(audio()->musicState(), State::Playing);
    audio()->stopBackgroundMusic();
    EXPECT_EQ(audio()->musicState(), State::Stopped);
    audio()->resumeBackgroundMusic();  // a stopped track does not resume
    EXPECT_EQ(audio()->musicState(), State::Stopped);
    // A plain stop keeps the preloaded data; only the stop called with true below empties the
    // list.
    EXPECT_EQ(audio()->preloadedMusic(), (std::vector<std::string>{"raw/menu.mp3"}));
    audio()->stopBackgroundMusic(true);
    EXPECT_TRUE(audio()->preloadedMusic().empty()) << "release drops the track's data";
    audio()->playBackgroundMusic("raw/battle1.mp3");
    EXPECT_FALSE(audio()->musicLoops());
    // The play history outlives both stops and the release, and keeps the order of the calls.
    EXPECT_EQ(audio()->playedMusic(), (std::vector<std::string>{"raw/menu.mp3", "raw/battle1.mp3"}));
}

TEST_F(AudioEngineTest, VolumesAreClamped) {
    // Pairs of input and expected reading: -1 is raised to 0, 2 is cut to 1, and the bounds
    // themselves pass unchanged.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& [in, out] : cases) {
        audio()->setBackgroundMusicVolume(in);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), out);
        audio()->setEffectsVolume(in);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), out);
    }
}

TEST_F(AudioEngineTest, EffectsPreloadPlayStopUnload) {
    audio()->preloadEffect("raw/anjian.mp3");
    audio()->preloadEffect("raw/levelup.mp3");
    // The repeat adds no second entry and does not move the first one, so the list below has two
    // names.
    audio()->preloadEffect("raw/anjian.mp3");
    EXPECT_EQ(audio()->preloadedEffects(), (std::vector<std::string>{"raw/anjian.mp3", "raw/levelup.mp3"}));
    const unsigned click = audio()->playEffect("raw/anjian.mp3");
    const unsigned loop = audio()->playEffect("raw/m16.mp3", true);
    // Zero is kept for a refused play, as the empty path at the end of this test shows.
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, loop);
    EXPECT_EQ(audio()->playedEffectPaths(), (std::vector<std::string>{"raw/anjian.mp3", "raw/m16.mp3"}));
    EXPECT_FALSE(audio()->isEffectPreloaded("raw/m16.mp3")) << "playing is not preloading";
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(audio()->effectPlays().size(), 2u);
    EXPECT_TRUE(audio()->effectPlays()[1].loop);
    // The looping effect was played second, so its record is at index 1; index 0 must stay
    // untouched.
    audio()->stopEffect(loop);
    EXPECT_TRUE(audio()->effectPlays()[1].stopped);
    EXPECT_FALSE(audio()->effectPlays()[0].stopped);
    audio()->unloadEffect("raw/anjian.mp3");
    EXPECT_FALSE(audio()->isEffectPreloaded("raw/anjian.mp3"));
    EXPECT_TRUE(audio()->isEffectPreloaded("raw/levelup.mp3"));
    EXPECT_EQ(audio()->playEffect(""), 0u);
}

TEST_F(AudioEngineTest, EndStopsEverythingAndResetForgets) {
    audio()->playBackgroundMusic("raw/menu.mp3", true);
    audio()->preloadEffect("raw/anjian.mp3");
    audio()->playEffect("raw/anjian.mp3", true);
    audio()->end();
    EXPECT_EQ(audio()->musicState(), State::Stopped);
    EXPECT_TRUE(audio()->preloadedEffects().empty());
    // end() marks the play record as stopped but leaves it in the list; only reset() below removes
    // it.
    EXPECT_TRUE(audio()->effectPlays()[0].stopped);
    EXPECT_EQ(audio()->endCount(), 1);
    AudioEngine::reset();
    EXPECT_EQ(audio()->musicState(), State::None);
    EXPECT_TRUE(audio()->effectPlays().empty());
    EXPECT_EQ(audio()->endCount(), 0);
}

}  // namespace
