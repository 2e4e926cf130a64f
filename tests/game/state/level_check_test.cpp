// The sample pack's level check, run by the pack generator on every level it writes: a level whose
// wave script names what its map or the tables do not hold stops the build with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace {

// A map with two turrets and two drop points; two waves whose queues name `names` (a Python list
// of two lists), with the enemy-table keys in `missing` taken out of the table.
const char* const kChecker = R"(import ast
import sys
sys.path.insert(0, sys.argv[1])
import respack.levels as levels
from respack.levels import check_level
for key in sys.argv[3].split():
    levels.ENEMY_INFO = {k: v for k, v in levels.ENEMY_INFO.items() if k != key}
plan = {"drops": 2, "turrets": ["pt_1", "pt_2"], "turret_tables": ["paota_1", "paota_2"]}
names = ast.literal_eval(sys.argv[2])
def wave(queue, names):
    return {"timelines": [{"startTime": 0.0, queue: {"delay": 30, "duilie": names}}]}
script = {"waveNum": 2, "outNum": 2, "wave1": wave("out1", names[0]), "wave2": wave("out2", names[1])}
check_level(2, 3, plan, script)
print("level accepted")
)";

struct Case {
    const char* name;
    const char* names;     // the two waves' queues
    const char* expected;  // the line the check prints
    const char* missing = "";
};

class LevelCheckTest : public testsupport::WorldTest, public ::testing::WithParamInterface<Case> {
protected:
    // The checker's output (stderr with it) and its exit status.
    std::string run(const std::string& names, const std::string& missing, int* status,
                    const char* checker = kChecker) {
        const std::string script = writablePath("check.py");
        std::ofstream(script) << checker;
        const std::string command = "python3 -B '" + script + "' '" + std::string(EMBERFOLD_SOURCE_DIR) +
                                    "/tools' \"" + names + "\" '" + missing + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return {};
        std::string out;
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        const int raw = ::pclose(pipe);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    }
};

TEST_P(LevelCheckTest, StopsOnWhatTheLevelCannotHold) {
    int status = -1;
    const std::string out = run(GetParam().names, GetParam().missing, &status);
    const std::string expected = GetParam().expected;
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    EXPECT_EQ(status, expected == "level accepted" ? 0 : 1) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckTest,
    ::testing::Values(
        Case{"Accepted", "[['chef_1', 'pt_1', 'drop_2'], ['boss2_1', 'pt_2', 'dialog_d101']]",
             "level accepted"},
        Case{"TurretInTwoWaves", "[['chef_1', 'pt_1'], ['pt_1']]", "level 23: turret pt_1 is named twice"},
        Case{"TurretTwiceInOneQueue", "[['pt_2', 'pt_2'], []]", "level 23: turret pt_2 is named twice"},
        Case{"UnknownTurret", "[['pt_3'], []]", "level 23: pt_3 names no turret of the map"},
        Case{"UnknownVariant", "[['chef_9'], []]", "level 23: spawn name chef_9 is not in the enemy table"},
        Case{"UnknownBoss", "[['boss2_10'], []]", "level 23: spawn name boss2_10 is not in the enemy table"},
        Case{"DropPointPastTheMap", "[['drop_3'], []]", "level 23: drop_3 names no drop point of the map"},
        Case{"SpiderNotInTheTable", "[['chef_1'], ['boss2_2']]",
             "level 23: boss2_2 summons zhizhu_2, not in the enemy table", "zhizhu_2"},
        Case{"OtherSpiderMissing", "[['chef_1'], ['boss2_2']]", "level accepted", "zhizhu_1"}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// The lesson levels' own check: level 1-1 of chapter and level numbers from 1 (its wave 1 names
// `names`) pools an enemy of the move lesson's kind, and no wall (x, y, w, h) of 1-1 or 1-2, grown
// by half a tile, holds a lesson point: 1-1's ring (1080, 455), 1-2's eight points at 120 around
// (685, 518).
const char* const kLessonChecker = R"(import ast
import sys
sys.path.insert(0, sys.argv[1])
from respack.levels import Obj, check_lessons
chapter, level, walls = ast.literal_eval(sys.argv[3])
plan = {"walls": [Obj(f"w{i}", x, y, w, h) for i, (x, y, w, h) in enumerate(walls)]}
script = {"waveNum": 1, "outNum": 1,
          "wave1": {"timelines": [{"startTime": 0.0, "out1": {"delay": 30, "duilie": ast.literal_eval(sys.argv[2])}}]}}
check_lessons(chapter, level, plan, script)
print("level accepted")
)";

TEST_F(LevelCheckTest, LessonLevelsPoolTheMoveLessonsKindAndKeepTheirPointsClearOfWalls) {
    struct LessonCase {
        const char* name;
        const char* names;
        const char* levelAndWalls;  // (chapter, level, [(x, y, w, h), ...])
        const char* expected;
    };
    const LessonCase cases[] = {
        {"MoveLessonPooled", "['chef_1', 'girl_1']", "(1, 1, [])", "level accepted"},
        {"MoveLessonNotPooled", "['chef_1', 'boy_1']", "(1, 1, [])",
         "level 11: no spawn name of kind 3 for the move lesson"},
        {"OtherLevelsNeedNoKind", "['chef_1']", "(1, 2, [])", "level accepted"},
        {"WallOnTheRing", "['girl_1']", "(1, 1, [(1000, 400, 100, 100)])",
         "level 11: wall w0 at (1000, 400) stands on the lesson point (1080.0, 455.0)"},
        {"WallWithinHalfATile", "['girl_1']", "(1, 1, [(1096, 400, 64, 100)])",
         "level 11: wall w0 at (1096, 400) stands on the lesson point (1080.0, 455.0)"},
        {"WallJustClear", "['girl_1']", "(1, 1, [(1097, 400, 64, 100)])", "level accepted"},
        {"WallOnTheDiagonalRingPoint", "['chef_1']", "(1, 2, [(760, 590, 20, 20)])",
         "level 12: wall w0 at (760, 590) stands on the lesson point (769.9, 602.9)"},
        {"RingWallElsewhere", "['chef_1']", "(3, 4, [(760, 590, 20, 20)])", "level accepted"},
    };
    for (const LessonCase& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        const std::string out = run(c.names, c.levelAndWalls, &status, kLessonChecker);
        const std::string expected = c.expected;
        EXPECT_NE(out.find(expected), std::string::npos) << out;
        EXPECT_EQ(status, expected == "level accepted" ? 0 : 1) << out;
    }
}

}  // namespace
