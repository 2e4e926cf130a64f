// The start-up copy of packaged data files into the writable folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataEncryption.h"
#include "engine/data/FileUtils.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Checks that DataEncryption overwrites the writable copy of a packaged file when the packaged one
// can be read, and leaves the target alone when it cannot. Each test first points the resource
// root at a package folder inside the writable folder, then puts an earlier copy, or a folder, at
// the target path, and then runs the copy. Files are written and read in binary mode, so contents
// compare byte for byte.
class DataEncryptionTest : public testsupport::WorldTest {
protected:
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A packaged folder of our own, so the bytes are known.
    void packageFile(const std::string& name, const std::string& bytes) {
        const fs::path dir = fs::path(writableDir()) / "package";
        fs::create_directories(dir);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the copy under test opens the file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        engine::FileUtils::getInstance()->setResourceRoot(dir.string());
    }
};

TEST_F(DataEncryptionTest, DecodeCopiesResOverTheEarlierCopy) {
    // The length 9 counts the zero byte: three letters, the zero, five letters. Built from the
    // bare literal, the string would end after "new" and a copy that stops at a zero would go
    // unnoticed.
    packageFile("res", std::string("new\0bytes", 9));
    std::ofstream(writablePath("res"), std::ios::binary) << "an older, longer copy";
    DataEncryption().decodeData();
    EXPECT_EQ(read(writablePath("res")), std::string("new\0bytes", 9));
}

TEST_F(DataEncryptionTest, AnUnreadablePackagedFileKeepsTheEarlierCopy) {
    packageFile("other", "x");  // the package has no "res"
    std::ofstream(writablePath("res"), std::ios::binary) << "copy of an earlier start";
    EXPECT_FALSE(DataEncryption().copyData("res"));
    EXPECT_EQ(read(writablePath("res")), "copy of an earlier start");
    EXPECT_TRUE(logContains("copyData: cannot read res, earlier copy kept"));
}

// An empty file still counts as readable, so the copy succeeds and the old bytes go; a missing one
// fails and keeps them.
TEST_F(DataEncryptionTest, AnEmptyPackagedFileIsCopiedAsEmpty) {
    packageFile("res", "");
    std::ofstream(writablePath("res"), std::ios::binary) << "old";
    EXPECT_TRUE(DataEncryption().copyData("res"));
    EXPECT_EQ(read(writablePath("res")), "");
}

TEST_F(DataEncryptionTest, AnUnwritableTargetIsSkipped) {
    packageFile("res", "bytes");
    fs::create_directories(writablePath("res"));  // a folder where the copy would go
    EXPECT_FALSE(DataEncryption().copyData("res"));
    EXPECT_TRUE(fs::is_directory(writablePath("res")));
    DataEncryption().deleteData();  // does nothing
    EXPECT_TRUE(fs::is_directory(writablePath("res")));
}

}  // namespace
