/*
 * Exercises FileUtils on real files: finding names through the root and search paths, reading,
 * atomic writing and basic file management. The fixture builds its files in a temporary folder and
 * destroys the singleton before and after each test, because the root, search paths and writable
 * path would otherwise carry over. Tests that check logging create their LogCapture before the
 * call that should log, since it records only while it exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        m_fu = engine::FileUtils::getInstance();
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    // The parent folders are made first because an ofstream does not create them. The temporary
    // stream closes at the end of its statement, so the file is complete when this returns.
    void put(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> listing(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to allow comparison
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // As a member, the folder outlives TearDown(), so the singleton is gone before the files are
    // removed.
    datatest::TempDir m_dir;
    // Not owned. The pointer goes stale as soon as destroyInstance() runs, so a test that calls it
    // must fetch the instance again.
    engine::FileUtils* m_fu = nullptr;
};

// Files with the same name hold different text, so the text read back shows which folder won.
// "only-extra.txt" exists in both search paths and comes from "extra", which was added first.
TEST_F(FileUtilsTest, RootComesFirstThenSearchPathsInOrder) {
    put(m_dir.file("root/both.txt"), "root");
    put(m_dir.file("root/extra/both.txt"), "extra");
    put(m_dir.file("root/extra/only-extra.txt"), "extra");
    put(m_dir.file("other/only-extra.txt"), "other");
    put(m_dir.file("other/only-other.txt"), "other");
    m_fu->setResourceRoot(m_dir.file("root"));
    m_fu->addSearchPath("extra");              // inside the root
    m_fu->addSearchPath(m_dir.file("other"));  // absolute
    EXPECT_EQ(m_fu->getStringFromFile("both.txt"), "root");
    EXPECT_EQ(m_fu->getStringFromFile("only-extra.txt"), "extra");
    EXPECT_EQ(m_fu->getStringFromFile("only-other.txt"), "other");
    EXPECT_EQ(m_fu->fullPathForFilename("only-other.txt"), m_dir.file("other/only-other.txt"));
    EXPECT_EQ(m_fu->fullPathForFilename("nowhere.txt"), "");
    EXPECT_EQ(m_fu->fullPathForFilename(""), "");
    EXPECT_EQ(m_fu->fullPathForFilename("extra"), "") << "a folder is not a file";
    EXPECT_EQ(m_fu->fullPathForFilename(m_dir.file("other/only-other.txt")),
              m_dir.file("other/only-other.txt"));
    EXPECT_TRUE(m_fu->isFileExist("only-extra.txt"));
    EXPECT_FALSE(m_fu->isFileExist("nowhere.txt"));
}

TEST_F(FileUtilsTest, MissingFileIsANullDataAndALogLine) {
    datatest::LogCapture logs;
    m_fu->setResourceRoot(m_dir.path());
    const engine::Data d = m_fu->getFileData("map/level11.tmx");
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.size(), 0u);
    EXPECT_TRUE(logs.has("FileUtils", "map/level11.tmx"));
    // The string read gives "" for a missing file as well as for an empty one; only the Data
    // result can tell them apart.
    EXPECT_EQ(m_fu->getStringFromFile("map/level11.tmx"), "");
}

TEST_F(FileUtilsTest, ReadsBinaryBytesExactlyAndEmptyFileIsNotNull) {
    // The length is given because the data starts with a NUL byte; built from a plain C string, it
    // would be empty.
    const std::string bytes("\x00\x01\xff\x7f\x00", 5);
    put(m_dir.file("bin.dat"), bytes);
    put(m_dir.file("empty.dat"), "");
    m_fu->setResourceRoot(m_dir.path());
    const engine::Data d = m_fu->getFileData("bin.dat");
    ASSERT_FALSE(d.isNull());
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d.view(), bytes);
    const engine::Data e = m_fu->getFileData("empty.dat");
    EXPECT_FALSE(e.isNull());
    EXPECT_EQ(e.size(), 0u);
}

// The one-byte file is closed in its own block before being grown to one byte past the limit.
TEST_F(FileUtilsTest, RefusesFilesTooLargeToBeResources) {
    const std::string path = m_dir.file("huge.bin");
    { std::ofstream(path, std::ios::binary) << "x"; }
    // A sparse file: no disk is spent, but its size is past the limit.
    fs::resize_file(path, engine::FileUtils::kMaxFileSize + 1);
    datatest::LogCapture logs;
    EXPECT_TRUE(m_fu->getFileData(path).isNull());
    EXPECT_TRUE(logs.has("FileUtils", "too large"));
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsWithSlash) {
    m_fu->setWritablePath(m_dir.path());
    EXPECT_EQ(m_fu->getWritablePath(), m_dir.path() + "/");
    m_fu->setWritablePath(m_dir.path() + "/");
    EXPECT_EQ(m_fu->getWritablePath(), m_dir.path() + "/");
    // From here m_fu is stale until it is fetched again at the end of the test. The new instance
    // is back at the default "./", which shows that the path set above lived in the old one.
    engine::FileUtils::destroyInstance();
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), "./");
    m_fu = engine::FileUtils::getInstance();
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const std::string path = m_dir.file("save.dat");
    ASSERT_TRUE(m_fu->writeFileAtomically(path, std::string_view("first")));
    ASSERT_TRUE(m_fu->writeFileAtomically(path, std::string_view("second version")));
    EXPECT_EQ(m_fu->getStringFromFile(path), "second version");
    // The listing holds the target alone, so the temporary file must have gone after both writes.
    EXPECT_EQ(listing(m_dir.path()), (std::vector<std::string>{"save.dat"}));
}

// Three targets fail for different reasons: a folder already has the name, the parent folder does
// not exist, and the path ends in a slash and so names no file. Each must return false, leave the
// neighbouring save file as it was and leave no temporary file in the folder.
TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldFile) {
    const std::string path = m_dir.file("save.dat");
    ASSERT_TRUE(m_fu->writeFileAtomically(path, std::string_view("precious")));
    datatest::LogCapture logs;
    // A folder in the way of the rename: the temporary file is written, the rename fails.
    const std::string blocked = m_dir.file("blocked");
    fs::create_directories(blocked + "/inside");
    EXPECT_FALSE(m_fu->writeFileAtomically(blocked, std::string_view("new")));
    EXPECT_FALSE(m_fu->writeFileAtomically(m_dir.file("no-such-folder/save.dat"), std::string_view("new")));
    EXPECT_FALSE(m_fu->writeFileAtomically(m_dir.path() + "/", std::string_view("new")));
    EXPECT_TRUE(logs.has("FileUtils", "blocked"));
    EXPECT_EQ(m_fu->getStringFromFile(path), "precious");
    EXPECT_EQ(listing(m_dir.path()), (std::vector<std::string>{"blocked", "save.dat"}));
}

TEST_F(FileUtilsTest, RemoveRenameAndCreateDirectory) {
    const std::string a = m_dir.file("a.txt");
    const std::string b = m_dir.file("b.txt");
    ASSERT_TRUE(m_fu->writeFileAtomically(a, std::string_view("x")));
    EXPECT_TRUE(m_fu->renameFile(a, b));
    EXPECT_FALSE(m_fu->isFileExist(a));
    EXPECT_TRUE(m_fu->isFileExist(b));
    EXPECT_TRUE(m_fu->removeFile(b));
    // The second removal returns false because nothing is left to remove.
    EXPECT_FALSE(m_fu->removeFile(b));
    // The missing parents "x" and "x/y" are created along the way.
    EXPECT_TRUE(m_fu->createDirectory(m_dir.file("x/y/z")));
    EXPECT_TRUE(m_fu->isDirectoryExist(m_dir.file("x/y/z")));
}

}  // namespace
