// Battles played in the desktop host from the touch scripts kept with the fixtures: the HUD as the
// fade-in leaves it, a defeat with its offer on top, and kills, coins and the bomb on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "engine/data/FileUtils.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using hosttest::dumpAt;
using hosttest::HostProcess;
using hosttest::lineWith;
using namespace std::chrono_literals;

std::string script(const std::string& name) {
    return testsupport::fixturesDir() + "/host/" + name;
}

// The numbers after "pos=" of a dump line; false when it has none.
bool posOf(const std::string& line, float* x, float* y) {
    const size_t at = line.find(" pos=");
    return at != std::string::npos && std::sscanf(line.c_str() + at + 5, "%f,%f", x, y) == 2;
}

// The value after "z=" of a dump line.
long long zOf(const std::string& line) {
    const size_t at = line.find(" z=");
    return at == std::string::npos ? 0 : std::stoll(line.substr(at + 3));
}

size_t indentOf(const std::string& line) {
    return line.find_first_not_of(' ');
}

// The index of the first line holding the text, or the dump's size.
size_t indexOf(const std::vector<std::string>& dump, const std::string& text) {
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].find(text) != std::string::npos) return i;
    return dump.size();
}

// The lines of the node at `i` and its descendants.
std::vector<std::string> subtree(const std::vector<std::string>& dump, size_t i) {
    std::vector<std::string> out{dump[i]};
    for (size_t j = i + 1; j < dump.size() && indentOf(dump[j]) > indentOf(dump[i]); ++j)
        out.push_back(dump[j]);
    return out;
}

// The map positions of the `Prop` nodes whose subtree shows a picture with the text.
std::vector<std::pair<float, float>> props(const std::vector<std::string>& dump, const std::string& picture) {
    std::vector<std::pair<float, float>> out;
    for (size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].find(" Prop ") == std::string::npos && dump[i].rfind("Prop ", 0) != 0) continue;
        if (lineWith(subtree(dump, i), {picture}).empty()) continue;
        float x = 0.0f, y = 0.0f;
        if (posOf(dump[i], &x, &y)) out.emplace_back(x, y);
    }
    return out;
}

// The coin counter's value in a dump; -1 when it is not there.
long coins(const std::vector<std::string>& dump) {
    const std::string line = lineWith(dump, {"UILoadingi", "pos=528,457", "file=pic/zi_11x16_hong.png"});
    const size_t at = line.find("text=\"");
    return at == std::string::npos ? -1 : std::stol(line.substr(at + 6));
}

class BattleRunTest : public testsupport::WorldTest {
protected:
    void TearDown() override {
        UISetLayerb::purgeShared();
        WorldTest::TearDown();
    }
    std::string folder() {
        const std::string path = writablePath("run");
        std::filesystem::create_directories(path);
        return path;
    }
    // A new game's save in the run's folder, with the coin magnet bought: every coin that lands comes
    // to the hero, wherever its enemy fell.
    void saveWithTheCoinMagnet() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(testsupport::resourcesDir());
        files->setWritablePath(folder() + "/");
        UISetLayerb::purgeShared();
        GameRecord::initDate();
        UISetLayerb::shared()->m_bHasXijin = true;
        GameRecord::SaveGameProgress();
        ASSERT_TRUE(std::filesystem::exists(folder() + "/emberfold_db"));
    }
    // A run of the sample level through the Java shell, as scripts/run.sh starts it; its stdout lines.
    // Seeded: the clock and the random draws are the same on every run, however loaded the machine.
    std::vector<std::string> play(const std::vector<std::string>& level, const std::string& scriptName,
                                  int frames, const std::vector<int>& dumps) {
        std::vector<std::string> options = {
            "--resources", testsupport::resourcesDir(), "--writable", folder(), "--fast", "--seed", "1",
            "--frames",    std::to_string(frames),      "--level"};
        options.insert(options.end(), level.begin(), level.end());
        options.insert(options.end(), {"--script", script(scriptName)});
        for (int f : dumps) options.insert(options.end(), {"--dump-at", std::to_string(f)});
        HostProcess run;
        EXPECT_TRUE(run.start(hosttest::javaShell(options)));
        EXPECT_EQ(run.wait(120s), 0) << run.out() << run.err();
        output = run.out();
        return run.outLines();
    }
    std::string output;
};

// The defeat dialog sits in the HUD with the watch-video offer above it (a later sibling, drawn
// and touched first).
void expectDefeatUnderTheOffer(const std::vector<std::string>& dump, const std::string& output) {
    const size_t failed = indexOf(dump, "GameFailedLayer tag=10000 z=100 ");
    const size_t offer = indexOf(dump, "towcoms ");
    ASSERT_LT(failed, dump.size()) << output;
    ASSERT_LT(offer, dump.size()) << output;
    EXPECT_GT(offer, failed);
    EXPECT_EQ(indentOf(dump[offer]), indentOf(dump[failed]));
    EXPECT_GT(zOf(dump[offer]), zOf(dump[failed]));
    EXPECT_NE(lineWith(subtree(dump, failed), {"frame=zi_zdsb.png"}), "");
}

// With no touch but the one that closes the opening conversation, the enemies walk up to the hero
// and beat him: the last frame shows the defeat dialog, an enemy striking beside the hero.
TEST_F(BattleRunTest, AnIdleHeroIsReachedByTheEnemiesAndTheBattleEndsInDefeat) {
    const std::vector<std::string> lines = play({"0", "0", "0"}, "close_opening.txt", 1800, {1799});
    const std::vector<std::string> last = dumpAt(lines, 1799);
    ASSERT_FALSE(last.empty()) << output;
    expectDefeatUnderTheOffer(last, output);
    float hx = 0.0f, hy = 0.0f;
    ASSERT_TRUE(posOf(lineWith(last, {"Hero "}), &hx, &hy)) << output;
    int beside = 0;
    for (size_t i = 0; i < last.size(); ++i) {
        if (last[i].find(" Sp01 ") == std::string::npos) continue;
        float x = 0.0f, y = 0.0f;
        if (!posOf(last[i], &x, &y) || std::hypot(x - hx, y - hy) > 80.0f) continue;
        beside += lineWith(subtree(last, i), {"clip=attack_"}).empty() ? 0 : 1;
    }
    EXPECT_GE(beside, 1) << output;
}

// After the fade-in the HUD stands as its layout puts it; a drag that walks the hero towards entry 1
// and its enemies ends the battle on the defeat dialog under the watch-video offer.
TEST_F(BattleRunTest, WalkingIntoTheEnemiesOfEntryOneEndsOnTheDefeatDialogUnderTheOffer) {
    const std::vector<std::string> lines =
        play({"0", "0", "0"}, "walk_to_entry1.txt", 1800, {290, 600, 1799});
    const std::vector<std::string> hud = dumpAt(lines, 290);
    ASSERT_FALSE(hud.empty()) << output;
    const std::vector<std::vector<std::string>> wanted = {
        {"UILoadingi", "pos=528,457", "file=pic/zi_11x16_hong.png"},   // coins
        {"UILoadingi", "pos=649,458.5", "file=pic/zi_11x16_lan.png"},  // gems
        {"UILoadingi", "pos=771,174", "file=pic/zi_LV_11x19.png"},     // bombs
        {"UILoadingi", "pos=771,249", "file=pic/zi_LV_11x19.png"},     // freezes
        {"UILoadingi", "pos=596,12", "file=pic/zi_11x16.png"},         // bullets left
        {"UILoadingi", "pos=632,12", "file=pic/zi_11x16.png"},         // capacity
        {"Sprite", "pos=638,68.5", "frame=n_zidanj.png"},              // gauge background
        {"Sprite", "pos=656.5,", "frame=n_zidanj014.png"},             // a full magazine
        {"SpriteButton", "pos=622,44.5", "frame=n_zidanj02.png"},      // ammunition
        {"SpriteButton", "z=100 pos=300,40", "frame=shouqiangxiao1.png"},
        {"SpriteButton", "z=100 pos=370,40", "frame=jiqiangx1.png"},
        {"SpriteButton", "z=100 pos=440,40", "frame=aocao_zhuangbei_Ingame.png"},
        {"SpriteButton", "z=100 pos=510,40", "frame=aocao_zhuangbei_Ingame.png"},
        {"Sprite", "z=101 pos=300,40", "frame=aocao_zhuangbei03.png"},  // selection frame
        {"SkillButton", "pos=756,189"},
        {"SkillButton", "pos=756,264"},
    };
    for (const std::vector<std::string>& w : wanted)
        EXPECT_NE(lineWith(hud, w), "") << w.back() << "\n" << output;
    EXPECT_EQ(lineWith(hud, {"XGamingDialog"}), "") << output;
    EXPECT_EQ(lineWith(hud, {"GameFailedLayer"}), "") << output;

    float startX = 0.0f, y = 0.0f, walkedX = 0.0f;
    ASSERT_TRUE(posOf(lineWith(hud, {"Hero "}), &startX, &y));
    ASSERT_TRUE(posOf(lineWith(dumpAt(lines, 600), {"Hero "}), &walkedX, &y)) << output;
    EXPECT_LT(walkedX, startX - 200.0f);  // well on the way to entry 1 at the left edge

    const std::vector<std::string> last = dumpAt(lines, 1799);
    ASSERT_FALSE(last.empty()) << output;
    expectDefeatUnderTheOffer(last, output);
}

// The fire stick held on a level with index 1 kills enemies: coin props lie on the map and the coin
// counter rises as they are taken (the magnet brings them). A tap on the bomb button shows the
// bomb's overlay and bombs falling.
TEST_F(BattleRunTest, KillsDropCoinsThatRaiseTheCounterAndTheBombButtonDropsBombs) {
    saveWithTheCoinMagnet();
    std::vector<int> dumps;
    for (int f = 400; f <= 1500; f += 20) dumps.push_back(f);
    dumps.insert(dumps.end(), {703, 710});
    const std::vector<std::string> lines = play({"0", "0", "1"}, "shoot_and_bomb.txt", 1501, dumps);

    bool coinsSeen = false;
    bool rose = false;
    long before = -1;
    std::string seen;  // frame: counter/coin props, for the failure message
    for (int f = 400; f <= 1500; f += 20) {
        const std::vector<std::string> dump = dumpAt(lines, f);
        ASSERT_FALSE(dump.empty()) << f << "\n" << output;
        const long now = coins(dump);
        ASSERT_GE(now, 0) << f;
        seen += " " + std::to_string(f) + ":" + std::to_string(now) + "/" +
                std::to_string(props(dump, "add_jinbi").size());
        // Coins lay on the map in the dump before the one whose counter is higher.
        if (coinsSeen && before >= 0 && now > before) rose = true;
        coinsSeen = !props(dump, "add_jinbi").empty();
        if (coinsSeen) before = now;
    }
    EXPECT_TRUE(rose) << seen;

    const std::vector<std::string> pressed = dumpAt(lines, 703);
    const std::vector<std::string> later = dumpAt(lines, 710);
    EXPECT_NE(lineWith(pressed, {"frame=fullScreen03.png"}), "") << output;
    const auto falling = props(pressed, "frame=xl0");  // the bomb's frames "xl01.png", "xl02.png", ...
    const auto fallen = props(later, "frame=xl0");
    ASSERT_GE(falling.size(), 8u) << output;  // the first ring
    ASSERT_GE(fallen.size(), falling.size());
    for (size_t i = 0; i < falling.size(); ++i) {
        EXPECT_FLOAT_EQ(fallen[i].first, falling[i].first) << i;
        EXPECT_LT(fallen[i].second, falling[i].second) << i;
    }
}

}  // namespace
