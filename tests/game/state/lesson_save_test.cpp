// The save fixture of the lessons: a new game's record whose list of completed tutorials lacks the
// two lessons and the machine-gun step, so levels 1-1 and 1-2 start as lessons. The checked-in file
// is what the generator below makes; EMBERFOLD_WRITE_FIXTURES=1 rewrites it from the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "battle/StageScene.h"

namespace {

const std::vector<int32_t> kLessonIds = {110, 111, 112};

std::string fixturePath() { return testsupport::fixturesDir() + "/state/lessons/emberfold_db"; }

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LessonSaveTest : public statetest::StateTest {
protected:
    // A new game as the host makes it, on the generated pack's tables.
    std::string resourceRoot() const override { return testsupport::resourcesDir(); }

    static std::vector<uint8_t> generate() {
        UISetLayerb::purgeShared();
        UISetLayerb* s = UISetLayerb::shared();
        GameRecord::initDate();
        std::erase_if(s->m_vTeachingComplete, [](int32_t id) {
            return std::find(kLessonIds.begin(), kLessonIds.end(), id) != kLessonIds.end();
        });
        return GameRecord::encode(*s);
    }
};

TEST_F(LessonSaveTest, TheCheckedInFileIsWhatTheGeneratorMakes) {
    const std::vector<uint8_t> made = generate();
    const char* write = std::getenv("EMBERFOLD_WRITE_FIXTURES");
    if (write && std::string(write) == "1") {
        std::ofstream(fixturePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(made.data()), static_cast<std::streamsize>(made.size()));
    }
    EXPECT_EQ(readBytes(fixturePath()), made)
        << fixturePath() << " is stale: rerun this test with EMBERFOLD_WRITE_FIXTURES=1 to rewrite it";
}

TEST_F(LessonSaveTest, TheFileReadsWholeAndStartsTheMoveLesson) {
    const std::vector<uint8_t> bytes = readBytes(fixturePath());
    ASSERT_FALSE(bytes.empty()) << fixturePath();
    UISetLayerb* s = UISetLayerb::shared();
    ASSERT_EQ(GameRecord::decode(bytes.data(), bytes.size(), *s), GameRecord::kItemCount);
    for (int32_t id : kLessonIds) EXPECT_FALSE(s->isThisTeachingComplete(id)) << id;
    for (int32_t id = 101; id <= 109; ++id) EXPECT_TRUE(s->isThisTeachingComplete(id)) << id;
    EXPECT_EQ(GameRecord::encode(*s), bytes);  // nothing beyond the record
    EXPECT_EQ(StageScene::startStateFor(0, 0, 0, s->isThisTeachingComplete(111), s->isThisTeachingComplete(112)),
              kGameStateTeachingMove);
}

}  // namespace
