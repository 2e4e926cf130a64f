/*
 * Checks a key-value store that keeps its values in UserDefault.xml, a property list in the
 * writable folder of FileUtils. UserDefault and FileUtils are process-wide singletons, so the
 * fixture destroys both around each test and points FileUtils at a temporary folder before the
 * store is first used. A restart is played by destroying both and setting the same folder again,
 * so that what is read afterwards has come from disk. The damage and failure tests first put bad
 * content, or a folder, in the file's place and then let the store find it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/data/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Forget everything in memory, as a new start of the game would.
    void restart() {
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        // The writable path went away with the old FileUtils, so it has to be set again before the
        // store is next used.
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir.path()))
            names.push_back(e.path().filename().string());
        // directory_iterator gives entries in no fixed order; sorted, the names can be compared
        // with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    datatest::TempDir m_dir;
};

TEST_F(UserDefaultTest, DefaultsWhenNothingIsStored) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("askRateMeCount"), 0);
    EXPECT_EQ(ud->getIntegerForKey("askRateMeCount", 7), 7);
    EXPECT_TRUE(ud->getBoolForKey("missing", true));
    EXPECT_EQ(ud->getStringForKey("missing", "x"), "x");
    EXPECT_FALSE(ud->hasKey("missing"));
    EXPECT_TRUE(listing().empty()) << "reading alone writes nothing";
}

TEST_F(UserDefaultTest, ValuesSurviveAReloadAndLeaveNoTemporaryFile) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("askRateMeCount", 2);
    ud->setIntegerForKey("hasGivenDiamond", 1);
    ud->setBoolForKey("music", false);
    ud->setStringForKey("name", "Ash & <Ember>");
    // As a double the sum is 0.30000000000000004. The exact comparison after the restart fails if
    // the file holds fewer than 17 significant digits, for example 0.3.
    ud->setDoubleForKey("ratio", 0.1 + 0.2);
    ud->setIntegerForKey("askRateMeCount", -5);
    // Written on every set: no flush before the restart.
    restart();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("askRateMeCount"), -5);
    EXPECT_EQ(ud->getIntegerForKey("hasGivenDiamond"), 1);
    EXPECT_FALSE(ud->getBoolForKey("music", true));
    EXPECT_EQ(ud->getStringForKey("name"), "Ash & <Ember>");
    EXPECT_EQ(ud->getDoubleForKey("ratio"), 0.1 + 0.2);
    EXPECT_EQ(listing(), (std::vector<std::string>{"UserDefault.xml"}));
    // The file is a property list anyone can read.
    const engine::ValueMap onDisk =
        engine::FileUtils::getInstance()->getValueMapFromFile(m_dir.file("UserDefault.xml"));
    EXPECT_EQ(onDisk.keys(),
              (std::vector<std::string>{"askRateMeCount", "hasGivenDiamond", "music", "name", "ratio"}));
}

TEST_F(UserDefaultTest, FollowsTheWritableFolderCurrentAtFirstUse) {
    datatest::TempDir other;
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    UserDefault::getInstance()->setIntegerForKey("k", 3);
    EXPECT_TRUE(fs::exists(other.file("UserDefault.xml")));
    EXPECT_FALSE(fs::exists(m_dir.file("UserDefault.xml")));
    // There is no destroyInstance() here: the store has to notice by itself that the folder
    // changed, so k, stored as 3 in the other folder, reads as the default 0.
    engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k"), 0)
        << "a different folder is a different store";
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k"), 3);
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the store reads it. It stops after a key, with no value and no closing tags.
    std::ofstream(m_dir.file("UserDefault.xml")) << "<plist><dict><key>askRateMeCount</key>";
    datatest::LogCapture logs;
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("askRateMeCount", 4), 4);
    EXPECT_TRUE(logs.has("plist", "UserDefault.xml"));
    EXPECT_TRUE(logs.has("UserDefault", "damaged"));
    ud->setIntegerForKey("askRateMeCount", 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml.damaged"}));
    restart();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("askRateMeCount"), 1);
}

TEST_F(UserDefaultTest, EveryDamagedFileIsKeptUnderItsOwnName) {
    // Three starts, each finding a damaged file: no copy may overwrite an earlier one.
    const char* damaged[] = {"<plist><dict><key>a</key>", "<plist><dict><key>b</key>", "not a plist"};
    for (const char* text : damaged) {
        // Overwrites the good file that the set at the end of the previous round stored, so k
        // reads as 7 again and not as 1. The restart has to come after this write, or the store
        // would go on with what it has in memory.
        std::ofstream(m_dir.file("UserDefault.xml")) << text;
        restart();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k", 7), 7) << text;
        UserDefault::getInstance()->setIntegerForKey("k", 1);
    }
    EXPECT_EQ(listing(), (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml.damaged",
                                                   "UserDefault.xml.damaged.1", "UserDefault.xml.damaged.2"}));
    auto content = [&](const char* name) {
        std::ifstream in(m_dir.file(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(content("UserDefault.xml.damaged"), damaged[0]);
    EXPECT_EQ(content("UserDefault.xml.damaged.1"), damaged[1]);
    EXPECT_EQ(content("UserDefault.xml.damaged.2"), damaged[2]);
}

TEST_F(UserDefaultTest, NumbersStoredAsTextStillRead) {
    engine::ValueMap stored{{"count", engine::Value("12")}, {"flag", engine::Value("true")}};
    // Both values are strings in the file, so the typed getters have to convert them: "12" to 12
    // and "true" to true.
    std::ofstream(m_dir.file("UserDefault.xml")) << engine::plist::write(stored);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("count"), 12);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("flag"));
}

TEST_F(UserDefaultTest, FailedWriteIsRetriedByFlush) {
    // A folder where the file should be makes every rename fail.
    fs::create_directories(m_dir.file("UserDefault.xml/blocker"));
    datatest::LogCapture logs;
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("k", 9);
    EXPECT_TRUE(logs.has("UserDefault", "cannot save"));
    EXPECT_EQ(ud->getIntegerForKey("k"), 9) << "the value stays in memory";
    // With the folder still in the way flush() reports failure. It must not drop the unsaved
    // value, as the next flush() has to write it.
    EXPECT_FALSE(ud->flush());
    fs::remove_all(m_dir.file("UserDefault.xml"));
    EXPECT_TRUE(ud->flush());
    restart();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k"), 9);
}

TEST_F(UserDefaultTest, DeleteValueForKey) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ud->setIntegerForKey("b", 2);
    ud->deleteValueForKey("a");
    // No flush here either: the deletion itself has to reach the file, or a would come back with
    // the restart.
    restart();
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("a"));
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("b"), 2);
}

}  // namespace
