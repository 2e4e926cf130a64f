// A player's roads played from the scripts beside this file, through the Java shell as scripts/run.sh
// starts it (--fast, a fresh writable folder, --seed), and checked at their end with the game's own
// save reader and the scene dumps the scripts ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "engine/data/FileUtils.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace {

using hosttest::HostProcess;
using hosttest::lineWith;
using namespace std::chrono_literals;

std::string roadScript(const std::string& name) { return std::string(EMBERFOLD_ROAD_DIR) + "/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every dump a run printed, in order: its frame and its lines.
struct Dump {
    int64_t frame = 0;
    std::vector<std::string> lines;
};

std::vector<Dump> dumps(const std::vector<std::string>& out) {
    std::vector<Dump> found;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].rfind("--- scene ", 0) != 0) continue;
        Dump dump;
        dump.frame = std::stoll(out[i].substr(10));
        for (++i; i < out.size() && out[i] != "--- end ---"; ++i) dump.lines.push_back(out[i]);
        found.push_back(dump);
    }
    return found;
}

// The top layer a dump shows: the scene's last child at depth one (inside a fade, the scene it leads to).
std::string topLayer(const Dump& dump) {
    std::string top;
    for (const std::string& line : dump.lines) {
        if (line.size() > 2 && line[0] == ' ' && line[1] == ' ' && line[2] != ' ') top = line.substr(2, line.find(' ', 2) - 2);
    }
    return top;
}

class RoadTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        m_folder = writablePath("run");
        m_shots = writablePath("shots");
        std::filesystem::create_directories(m_folder);
        std::filesystem::create_directories(m_shots);
    }
    void TearDown() override {
        UISetLayerb::purgeShared();
        WorldTest::TearDown();
    }
    // The script played to its end; the host's status.
    int play(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> options = {"--resources", testsupport::resourcesDir(), "--writable", m_folder,
                                            "--fast", "--seed", "1", "--script", roadScript(script)};
        options.insert(options.end(), extra.begin(), extra.end());
        if (!m_run.start(hosttest::javaShell(options), m_shots)) return -1;
        return m_run.wait(120s);
    }
    // A save made by the game's own writer: a new game with no revival bag, 20 gems and the daily
    // bonus paid a moment ago, so the boot pays nothing.
    void writeSave() {
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::resourcesDir());
        UISetLayerb::purgeShared();
        UISetLayerb* state = UISetLayerb::shared();
        GameRecord::initDate();
        state->m_nFuhuoNum = 0;
        state->setGemsValue(20);
        state->m_nNextDailyBonusTime = static_cast<int32_t>(std::time(nullptr)) + 24 * 3600;
        const std::vector<uint8_t> bytes = GameRecord::encode(*state);
        std::ofstream(m_folder + "/emberfold_db", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        UISetLayerb::purgeShared();
    }
    // The save the run left, read back by the game's own reader; false when it is not whole.
    bool loadSave() {
        const std::string path = m_folder + "/emberfold_db";
        if (!std::filesystem::exists(path)) return false;
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::resourcesDir());
        engine::FileUtils::getInstance()->setWritablePath(m_folder + "/");
        UISetLayerb::purgeShared();
        UISetLayerb::shared();
        GameRecord::LoadGameProgress();
        const std::string bytes = readFile(path);
        return GameRecord::encode(*UISetLayerb::shared()) == std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    std::string output() const { return m_run.out() + m_run.err(); }

    std::string m_folder;
    std::string m_shots;
    HostProcess m_run;
};

// The first dump at or after `from` whose lines hold every text; its index, or -1.
int dumpWith(const std::vector<Dump>& all, size_t from, const std::vector<std::string>& texts) {
    for (size_t i = from; i < all.size(); ++i) {
        if (lineWith(all[i].lines, texts) != "") return static_cast<int>(i);
    }
    return -1;
}

TEST_F(RoadTest, ANewGamePlaysLevelOneToTheWinAndGoesOnToLevelTwo) {
    ASSERT_EQ(play("road.txt"), 0) << output();
    const std::vector<std::string> out = m_run.outLines();
    const std::vector<Dump> all = dumps(out);

    // The screens in the order of the road, each found after the one before.
    const std::vector<std::vector<std::string>> road = {
        {"UIMainMenuLayer "},
        {"UIBigLevelLayer "},
        {"UILittleLevelLayer "},
        {"UIStoreLayer "},
        {"LoadingLayer "},
        {"StageScene ", "visible=1"},
        {"GeneralDialog ", "visible=1"},
        {"Libao ", "visible=1"},
        {"UIStoreLayer "},
        {"StageScene ", "visible=1"},
    };
    size_t from = 0;
    for (const auto& step : road) {
        const int at = dumpWith(all, from, step);
        ASSERT_GE(at, 0) << step[0] << " after dump " << from << "\n" << output();
        from = static_cast<size_t>(at) + 1;
    }
    // The win dialog is the one with the next-level button, in the battle's scene.
    const int win = dumpWith(all, 0, {"frame=zi_js_xiayiguan.png"});
    ASSERT_GE(win, 0);
    EXPECT_NE(lineWith(all[static_cast<size_t>(win)].lines, {"StageScene "}), "");
    // The last dump: level 1-2's battle under way.
    ASSERT_FALSE(all.empty());
    EXPECT_NE(lineWith(all.back().lines, {"TMXTiledMap ", "file=map/level12.tmx"}), "") << output();
    EXPECT_NE(lineWith(all.back().lines, {"StageScene ", "visible=1"}), "");
    EXPECT_EQ(topLayer(all.back()), "HudLayer");

    // The bot's line for 1-1, and its hits for the record below.
    const std::string result = lineWith(out, {"battle: level=0-0-0 result=won "});
    ASSERT_NE(result, "") << output();
    const int hits = std::stoi(result.substr(result.find("hits=") + 5));
    // The pictures of the main screens, written where the run started.
    for (const char* shot : {"road_menu.png", "road_chapters.png", "road_levels.png", "road_hub.png", "road_battle.png",
                             "road_win.png"}) {
        const std::string file = std::filesystem::path(m_shots + "/" + shot).lexically_normal().string();
        EXPECT_NE(lineWith(out, {"host: snapshot ", " " + file}), "") << shot;
        EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u, 1000u) << shot;
    }

    ASSERT_TRUE(loadSave()) << "the save is not whole";
    UISetLayerb* saved = UISetLayerb::shared();
    const std::vector<int> loadout = {saved->m_mEquipGuns[0], saved->m_mEquipGuns[1], saved->m_mEquipGuns[2],
                                      saved->m_mEquipGuns[3]};
    EXPECT_EQ(loadout, (std::vector<int>{22, 1, 0, 22}));
    EXPECT_EQ(saved->m_nChoujiangNum, 1);  // the daily bonus's ticket
    EXPECT_EQ(saved->m_nFuhuoNum, 1);      // and its revival bag
    const StageRecord& first = saved->m_aStages[0][0][0];
    EXPECT_GE(first.m_nHeroHurtNum, 0);
    EXPECT_LE(first.m_nHeroHurtNum, hits);
    EXPECT_EQ(first.m_nHasGiveJiangli, 1);
}

// The gems shown in the battle's HUD, from a dump; -1 when it has no counter.
int hudGems(const Dump& dump) {
    const std::string line = lineWith(dump.lines, {"UILoadingi ", "pos=649,458.5", "file=pic/zi_11x16_lan.png"});
    const size_t at = line.find("text=\"");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

TEST_F(RoadTest, ARevivePaidInGemsPutsTheBeatenHeroBackIntoTheBattle) {
    writeSave();
    ASSERT_TRUE(loadSave());
    ASSERT_EQ(UISetLayerb::shared()->getGemsValue(), 20);
    ASSERT_EQ(UISetLayerb::shared()->m_nFuhuoNum, 0);
    ASSERT_EQ(play("revive.txt"), 0) << output();
    const std::vector<std::string> out = m_run.outLines();
    const std::vector<Dump> all = dumps(out);

    // The offer over the defeat, then the defeat dialog alone once the offer is cancelled.
    const int offer = dumpWith(all, 0, {"towcoms ", "visible=1"});
    ASSERT_GE(offer, 0) << output();
    const int defeat = dumpWith(all, static_cast<size_t>(offer) + 1, {"GameFailedLayer ", "visible=1"});
    ASSERT_GE(defeat, 0) << output();
    EXPECT_EQ(lineWith(all[static_cast<size_t>(defeat)].lines, {"towcoms "}), "");
    EXPECT_NE(lineWith(all[static_cast<size_t>(defeat)].lines, {"frame=zi_zdsb.png"}), "");
    EXPECT_EQ(hudGems(all[static_cast<size_t>(defeat)]), 20);
    // A hundred frames after the revive: no dialog, the hero up, 12 gems paid.
    ASSERT_GT(all.size(), static_cast<size_t>(defeat) + 4) << output();
    const Dump& revived = all[static_cast<size_t>(defeat) + 1];
    EXPECT_EQ(lineWith(revived.lines, {"GameFailedLayer "}), "") << output();
    EXPECT_NE(lineWith(revived.lines, {"Hero ", "visible=1"}), "");
    EXPECT_EQ(hudGems(revived), 8);
    const Dump& paused = all[static_cast<size_t>(defeat) + 2];
    EXPECT_NE(lineWith(paused.lines, {"UIPause ", "visible=1"}), "") << output();
    EXPECT_NE(lineWith(all[static_cast<size_t>(defeat) + 3].lines, {"frame=tishi_tuichu.png"}), "");
    const Dump& last = all.back();
    EXPECT_EQ(topLayer(last), "UILittleLevelLayer") << output();
    EXPECT_EQ(lineWith(last.lines, {"StageScene "}), "");

    for (const char* shot : {"revive_menu.png", "revive_chapters.png", "revive_levels.png", "revive_hub.png",
                             "revive_battle.png", "revive_defeat.png"}) {
        const std::string file = std::filesystem::path(m_shots + "/" + shot).lexically_normal().string();
        EXPECT_NE(lineWith(out, {"host: snapshot ", " " + file}), "") << shot;
    }

    ASSERT_TRUE(loadSave()) << "the save is not whole";
    EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), 8);
    EXPECT_EQ(UISetLayerb::shared()->m_nFuhuoNum, 0);
}

// A bad line or selector ends the run before its first frame, a wait that does not match ends it when
// its frames run out: each with a non-zero status and a line naming the script line.
TEST_F(RoadTest, ScriptErrorsEndTheRunNamingTheLine) {
    struct Case {
        std::string script;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"# ok\n10 tap 1 400\n", 2, "script line 2: a touch takes ID X Y"},
        {"wait-for scene=UIMainMenuLayer 600\nwait-for screen=UIBigLevelLayer\n", 2,
         "script line 2: unknown selector \"screen=UIBigLevelLayer\""},
        {"wait-for scene=UIMainMenuLayer 600\n\nwait-for scene=UIBigLevelLayer 30\n", 1,
         "host: wait timed out: scene=UIBigLevelLayer (script line 3, 30 frames)"},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string script = writablePath("bad" + std::to_string(run++) + ".txt");
        std::ofstream(script, std::ios::binary) << c.script;
        HostProcess host;
        ASSERT_TRUE(host.start(hosttest::javaShell({"--resources", testsupport::resourcesDir(), "--writable", m_folder,
                                                    "--fast", "--script", script})));
        EXPECT_EQ(host.wait(60s), c.status) << c.script << host.out() << host.err();
        EXPECT_NE(host.err().find(c.message), std::string::npos) << host.err();
        // Refused before the first frame: no game line at all.
        if (c.status == 2) {
            EXPECT_EQ(host.out().find("host: frames="), std::string::npos) << host.out();
        }
    }
}

// One seed, one script, one save: a second run prints the same lines (its own folders aside).
TEST_F(RoadTest, ASeededRoadReplaysLineForLine) {
    writeSave();
    auto played = [&](const std::string& name) {
        const std::string folder = writablePath(name);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(m_folder + "/emberfold_db", folder + "/emberfold_db");
        HostProcess run;
        EXPECT_TRUE(run.start(hosttest::javaShell({"--resources", testsupport::resourcesDir(), "--writable", folder,
                                                   "--fast", "--seed", "7", "--script", roadScript("revive.txt")}),
                              m_shots));
        EXPECT_EQ(run.wait(120s), 0) << run.err();
        std::vector<std::string> lines = run.outLines();
        for (std::string& line : lines) {
            for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder)) {
                line.replace(at, folder.size(), "RUN");
            }
        }
        return lines;
    };
    const std::vector<std::string> first = played("first");
    const std::vector<std::string> second = played("second");
    ASSERT_GT(first.size(), 100u);
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(differ.first == first.end() && differ.second == second.end())
        << "line " << (differ.first - first.begin()) << ": \""
        << (differ.first == first.end() ? std::string("(end)") : *differ.first) << "\" against \""
        << (differ.second == second.end() ? std::string("(end)") : *differ.second) << "\"";
}

// The shop's gem counter in a dump; -1 when there is none.
int shopGems(const Dump& dump) {
    const std::string line = lineWith(dump.lines, {"UILoadingi ", "pos=205,455", "file=pic/zi_11x16_lan.png"});
    const size_t at = line.find("text=\"");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

TEST_F(RoadTest, AShopPurchaseCompletedGrantsTheGemsAndOneCancelledGrantsNothing) {
    struct Case {
        std::string store;
        int gems;
    };
    for (const Case& c : {Case{"complete", 80}, Case{"cancel", 20}}) {
        writeSave();
        HostProcess run;
        ASSERT_TRUE(run.start(hosttest::javaShell({"--resources", testsupport::resourcesDir(), "--writable", m_folder,
                                                   "--fast", "--seed", "1", "--store", c.store, "--script",
                                                   roadScript("purchase.txt")}),
                              m_shots));
        ASSERT_EQ(run.wait(120s), 0) << run.out() << run.err();
        const std::vector<std::string> out = run.outLines();
        const std::vector<Dump> all = dumps(out);
        const int completes = static_cast<int>(std::count(
            out.begin(), out.end(), "I/PaymentManager: vexmoth: jni call onComplete: com.duskmarch.buy60diamond"));
        const int failures = static_cast<int>(std::count(out.begin(), out.end(), "I/PaymentManager: Payment Failed"));
        EXPECT_EQ(completes, c.store == "complete" ? 1 : 0) << c.store << run.out();
        EXPECT_EQ(failures, c.store == "cancel" ? 1 : 0) << c.store;
        // The confirmation was for item 5's price, and the shop stays open with its counter up to date.
        EXPECT_GE(dumpWith(all, 0, {"towcoms tag=8787 ", "visible=1"}), 0) << c.store;
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(lineWith(all.back().lines, {"towcoms "}), "") << c.store;
        EXPECT_EQ(shopGems(all.back()), c.gems) << c.store;
        for (const char* shot : {"purchase_menu.png", "purchase_shop.png", "purchase_confirm.png"}) {
            const std::string file = std::filesystem::path(m_shots + "/" + shot).lexically_normal().string();
            EXPECT_NE(lineWith(out, {"host: snapshot ", " " + file}), "") << shot;
        }
        ASSERT_TRUE(loadSave()) << c.store;
        EXPECT_EQ(UISetLayerb::shared()->getGemsValue(), c.gems) << c.store;
        UISetLayerb::purgeShared();
    }
}

}  // namespace
