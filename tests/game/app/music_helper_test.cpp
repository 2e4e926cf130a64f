// The audio helper over the recording audio engine: the two switches and the preload lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MusicHelper.h"
#include "engine/system/AudioEngine.h"

namespace {

using engine::AudioEngine;

// Drives MusicHelper and reads the outcome back from AudioEngine, which records preloads, plays
// and volume. The two are shared objects, so they are cleared before and after each test. The
// tests pin down that the music switch works through the volume while the track keeps playing,
// that the effect switch blocks plays but not preloads, and that purging the helper brings its
// defaults back.
class MusicHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper goes first because purging it calls into the audio engine, as the last test
        // shows by the end count. Resetting the engine afterwards clears what that leaves, and the
        // tests compare whole recorded lists.
        MusicHelper::purgeShared();
        AudioEngine::reset();
    }
    void TearDown() override {
        MusicHelper::purgeShared();
        AudioEngine::reset();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    static MusicHelper* music() { return MusicHelper::shared(); }
};

TEST_F(MusicHelperTest, StartsWithBothSwitchesOnAndTheThreeLists) {
    EXPECT_TRUE(music()->getm_bPlayMusic());
    EXPECT_TRUE(music()->getm_bPlayEffect());
    // An assertion that ends the test, because front() and back() below are undefined on an empty
    // list.
    ASSERT_EQ(music()->gameEffects().size(), 18u);
    EXPECT_EQ(music()->gameEffects().front(), "raw/baretter.mp3");
    EXPECT_EQ(music()->gameEffects().back(), "raw/jinbi.mp3");
    EXPECT_EQ(music()->uiEffects(), std::vector<std::string>{"raw/levelup.mp3"});
    EXPECT_EQ(music()->commonEffects(), std::vector<std::string>{"raw/anjian.mp3"});
}

TEST_F(MusicHelperTest, PreloadsAndUnloadsEachListInOrder) {
    music()->loadCOMMONEffect();
    music()->loadUIEffect();
    EXPECT_EQ(audio()->preloadedEffects(), (std::vector<std::string>{"raw/anjian.mp3", "raw/levelup.mp3"}));
    music()->unLoadUIEffect();
    music()->loadGAMEEffect();
    // Unloading the UI list takes out only its own sound, so anjian keeps the first place and the
    // 18 game effects follow in list order, 19 entries in all.
    std::vector<std::string> expected{"raw/anjian.mp3"};
    expected.insert(expected.end(), music()->gameEffects().begin(), music()->gameEffects().end());
    EXPECT_EQ(audio()->preloadedEffects(), expected);
    music()->unLoadGAMEEffect();
    EXPECT_EQ(audio()->preloadedEffects(), std::vector<std::string>{"raw/anjian.mp3"});
    music()->unLoadCOMMONEffect();
    EXPECT_TRUE(audio()->preloadedEffects().empty());
}

TEST_F(MusicHelperTest, MusicSwitchMutesWithoutStopping) {
    // Off: the track starts silently and keeps playing.
    music()->setm_bPlayMusic(false);
    music()->playMusic("raw/menu.mp3", true);
    EXPECT_EQ(audio()->currentMusic(), "raw/menu.mp3");
    EXPECT_EQ(audio()->musicState(), AudioEngine::MusicState::Playing);
    EXPECT_TRUE(audio()->musicLoops());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);

    // On again: audible at once, same track, never restarted.
    music()->setm_bPlayMusic(true);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);  // writing the switch alone changes nothing
    music()->resumeMusic();
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    // A restart on resuming would have added a second entry here.
    EXPECT_EQ(audio()->playedMusic(), std::vector<std::string>{"raw/menu.mp3"});
    EXPECT_EQ(audio()->musicState(), AudioEngine::MusicState::Playing);
}

TEST_F(MusicHelperTest, ATrackStartedWithMusicOnIsAudibleAfterAnEarlierMute) {
    music()->playMusic("raw/menu.mp3", true);
    music()->pauseMusic();  // e.g. the jingle of a won battle
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    // The volume belongs to the engine, not to a track, so it is still 0 from the pause. playMusic
    // has to raise it itself when the switch is on, or level1 would play unheard.
    music()->playMusic("raw/level1.mp3", true);
    EXPECT_EQ(audio()->currentMusic(), "raw/level1.mp3");
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(MusicHelperTest, EffectSwitchStopsPlaysButNotPreloads) {
    music()->setm_bPlayEffect(false);
    music()->loadCOMMONEffect();
    // The id 0 means that nothing was started; a real play returns another number, as checked
    // below.
    EXPECT_EQ(music()->playEffect("raw/anjian.mp3"), 0u);
    EXPECT_TRUE(audio()->effectPlays().empty());
    EXPECT_TRUE(audio()->isEffectPreloaded("raw/anjian.mp3"));

    music()->setm_bPlayEffect(true);
    EXPECT_NE(music()->playEffect("raw/anjian.mp3"), 0u);
    EXPECT_NE(music()->playEffect("raw/m16.mp3", true), 0u);
    // Two plays and not three: the refused one left no record. Stopping here on a wrong count also
    // guards the indexing below.
    ASSERT_EQ(audio()->effectPlays().size(), 2u);
    EXPECT_EQ(audio()->effectPlays()[0].path, "raw/anjian.mp3");
    EXPECT_FALSE(audio()->effectPlays()[0].loop);
    EXPECT_TRUE(audio()->effectPlays()[1].loop);
}

TEST_F(MusicHelperTest, UnloadStopsAndReleasesTheTrack) {
    music()->loadMusic("raw/menu.mp3");
    music()->playMusic("raw/menu.mp3", true);
    music()->unLoadMusic();
    EXPECT_EQ(audio()->musicState(), AudioEngine::MusicState::Stopped);
    EXPECT_TRUE(audio()->preloadedMusic().empty());
}

TEST_F(MusicHelperTest, PurgeEndsTheAudioEngineAndTheNextSharedStartsFresh) {
    music()->setm_bPlayMusic(false);
    // Taken as a base, so the check holds whatever the count was before the purge.
    const int ends = audio()->endCount();
    MusicHelper::purgeShared();
    EXPECT_EQ(audio()->endCount(), ends + 1);
    // shared() builds a new helper after the purge, so the switch set to off above is not carried
    // over.
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayMusic());
}

}  // namespace
