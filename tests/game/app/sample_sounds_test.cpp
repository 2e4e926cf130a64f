// Every sound the game asks for is a file of the sample pack holding MPEG audio, so a run on the
// pack never names a sound that is not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BootWorld.h"
#include "app/MusicHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/system/AudioEngine.h"

namespace boottest {
namespace {

// Why the bytes are not a stream of whole MPEG-1 Layer III frames; empty when they are.
std::string mpegFault(const std::vector<uint8_t>& bytes) {
    // Indexed by the upper four bits of the third header byte. The zeros at both ends stand for
    // values that give no usable rate and are refused below.
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kHz[4] = {44100, 48000, 32000, 0};
    if (bytes.empty()) return "empty";
    size_t at = 0;
    int frames = 0;
    while (at < bytes.size()) {
        // The loop condition keeps at below the size, so this unsigned subtraction cannot wrap
        // around.
        if (bytes.size() - at < 4) return "a cut header at byte " + std::to_string(at);
        const uint8_t* h = &bytes[at];
        // The mask ignores the lowest bit of the second byte, so both 0xFA and 0xFB pass.
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA) return "no MPEG-1 Layer III sync at byte " + std::to_string(at);
        const int kbps = kKbps[h[2] >> 4];
        const int hz = kHz[(h[2] >> 2) & 3];
        if (kbps == 0 || hz == 0) return "a bad rate at byte " + std::to_string(at);
        // Whole division, plus one byte when the padding bit is set. For the third byte 0x90 the
        // rates are 128 and 44100 and the bit is clear: 18432000 / 44100 gives 417. The smallest
        // result is 96, so the loop always moves on.
        const size_t length = static_cast<size_t>(144 * kbps * 1000 / hz + ((h[2] >> 1) & 1));
        if (bytes.size() - at < length) return "a cut frame at byte " + std::to_string(at);
        at += length;
        ++frames;
    }
    return frames > 0 ? "" : "no frame";
}

void expectSoundFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    // A failed assertion leaves only this function; the caller's loop goes on and reports the
    // other paths too.
    ASSERT_TRUE(files->isFileExist(path)) << path;
    EXPECT_EQ(mpegFault(files->getFileData(path).vector()), "") << path;
}

using SampleSoundsTest = BootWorld;

TEST_F(SampleSoundsTest, EveryEffectOfTheAudioHelperIsAnMpegFileOfThePack) {
    MusicHelper* music = MusicHelper::shared();
    for (const auto* list : {&music->gameEffects(), &music->uiEffects(), &music->commonEffects()}) {
        // An empty list would let the loop below pass without checking a single file.
        ASSERT_FALSE(list->empty());
        for (const std::string& path : *list) expectSoundFile(path);
    }
}

TEST_F(SampleSoundsTest, TheBootsMusicAndEveryEffectItPreloadsAreFilesOfThePack) {
    launch();
    // The menu must be built within 60 ticks; the log is printed if the boot gets stuck.
    ASSERT_TRUE(tickUntil([&] { return built("UIMainMenuLayer") > 0; }, 60)) << logText();
    auto* audio = engine::AudioEngine::getInstance();
    ASSERT_FALSE(audio->playedMusic().empty());
    for (const std::string& track : audio->playedMusic()) expectSoundFile(track);
    for (const std::string& track : audio->preloadedMusic()) expectSoundFile(track);
    ASSERT_FALSE(audio->preloadedEffects().empty());
    for (const std::string& effect : audio->preloadedEffects()) expectSoundFile(effect);
}

TEST(SampleSoundsCheck, TellsAWholeStreamFromDamagedOnes) {
    // 417 is exactly the length that the header written below works out to, so this is one whole
    // frame.
    std::vector<uint8_t> frame(417, 0);
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0xC0;
    std::vector<uint8_t> two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(mpegFault(two), "");
    // 833 bytes: the first frame is whole, and the second has 416 bytes left where 417 are needed.
    std::vector<uint8_t> cut(two.begin(), two.end() - 1);
    EXPECT_EQ(mpegFault(cut), "a cut frame at byte 417");
    std::vector<uint8_t> noSync = two;
    noSync[417] = 0x00;
    EXPECT_EQ(mpegFault(noSync), "no MPEG-1 Layer III sync at byte 417");
    std::vector<uint8_t> badRate = frame;
    // The upper four bits become 15, whose table entry is 0.
    badRate[2] = 0xF0;
    EXPECT_EQ(mpegFault(badRate), "a bad rate at byte 0");
    EXPECT_EQ(mpegFault({}), "empty");
    EXPECT_EQ(mpegFault({0xFF, 0xFB}), "a cut header at byte 0");
}

}  // namespace
}  // namespace boottest
