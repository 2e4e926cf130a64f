// The credential stores: the in-memory one for tests and the desktop one (owner-only files named
// by a digest, in a folder of their own outside the writable folder).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "credentials/CredentialStore.h"
#include "credentials/DesktopCredentialStore.h"
#include "credentials/MemoryCredentialStore.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace fs = std::filesystem;
using platform::DesktopCredentialStore;
using platform::MemoryCredentialStore;

namespace {

// Checks that credential stores keep one secret per account and that the desktop store refuses
// files or folders it cannot vouch for. The fixture gives each test its own temporary root with a
// writable folder and, beside it, the path of a credentials folder that it does not create. Log
// lines are captured so tests can look for refusal messages and make sure saved secrets do not
// appear. Tests usually save a good file, change its mode, contents or kind behind the store's
// back, and then load or look it up again.
class DesktopStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // folders.
        m_root =
            fs::temp_directory_path() / ("emberfold-cred-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that stopped halfway could have left the same path behind.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "writable");
        // The store compares its folder with this path, so it must be set before a store saves
        // anything.
        engine::FileUtils::getInstance()->setWritablePath((m_root / "writable").string());
        engine::setLogSink([this](const engine::LogLine& l) { m_log.push_back(l.tag + ": " + l.text); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        engine::setLogSink({});
        engine::FileUtils::destroyInstance();
        fs::remove_all(m_root);
    }
    // A sibling of the writable folder, since a folder inside it is refused. It stays missing
    // until a store saves or a test creates it.
    std::string folder() const { return (m_root / "credentials").string(); }
    std::string logText() const {
        std::string all;
        for (const auto& l : m_log) all += l + "\n";
        return all;
    }

    fs::path m_root;
    std::vector<std::string> m_log;
};

TEST(MemoryStore, KeepsOneSecretPerAccount) {
    MemoryCredentialStore s;
    EXPECT_FALSE(s.load("a@example.com"));
    EXPECT_TRUE(s.save("a@example.com", "one"));
    EXPECT_TRUE(s.save("b@example.com", "two"));
    // A second save for the same account replaces the first secret and adds no entry.
    EXPECT_TRUE(s.save("a@example.com", "three"));
    EXPECT_EQ(s.load("a@example.com").value_or(""), "three");
    EXPECT_EQ(s.load("b@example.com").value_or(""), "two");
    EXPECT_FALSE(s.save("", "x"));
    EXPECT_TRUE(s.remove("a@example.com"));
    EXPECT_FALSE(s.load("a@example.com"));
    EXPECT_EQ(s.size(), 1u);
}

TEST(SharedStore, TestsCanPutAnInMemoryStoreInPlace) {
    auto mem = std::make_unique<MemoryCredentialStore>();
    // The raw pointer is kept because ownership moves to the shared slot. It is valid only until
    // resetShared.
    MemoryCredentialStore* raw = mem.get();
    platform::CredentialStore::setShared(std::move(mem));
    EXPECT_EQ(platform::CredentialStore::shared(), raw);
    platform::CredentialStore::shared()->save("x@example.com", "pw");
    EXPECT_EQ(raw->load("x@example.com").value_or(""), "pw");
    platform::CredentialStore::resetShared();
    // After a reset the next shared() call supplies the desktop store, so forgetting the reset
    // would leave later tests with the in-memory one.
    EXPECT_NE(dynamic_cast<DesktopCredentialStore*>(platform::CredentialStore::shared()), nullptr);
    platform::CredentialStore::resetShared();
}

TEST_F(DesktopStore, RoundTripsInOwnerOnlyFilesAndNeverLogsTheSecret) {
    // A space, a newline, a control byte and a byte that is not valid UTF-8 show that secrets come
    // back byte for byte. The dash also ends the \xff escape, which would swallow a following hex
    // digit.
    const std::string secret = "pa ss\nword\x01\xff-Zz9";
    DesktopCredentialStore s(folder());
    ASSERT_TRUE(s.save("alice@example.com", secret));
    EXPECT_EQ(s.load("alice@example.com").value_or(""), secret);
    EXPECT_FALSE(s.load("bob@example.com"));

    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    // The mask drops the file type bits, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string file = s.fileFor("alice@example.com");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // One file per account, nothing left over from the atomic replace.
    ASSERT_TRUE(s.save("alice@example.com", "second"));
    ASSERT_TRUE(s.save("bob@example.com", "third"));
    // Alice has been saved twice and bob once, so two files are expected. A leftover temporary
    // file would raise the count or fail the extension check.
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder())) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".cred");
    }
    EXPECT_EQ(files, 2);
    EXPECT_EQ(s.load("alice@example.com").value_or(""), "second");
    EXPECT_EQ(logText().find("second"), std::string::npos);
    EXPECT_EQ(logText().find("third"), std::string::npos);

    EXPECT_TRUE(s.remove("alice@example.com"));
    EXPECT_FALSE(s.load("alice@example.com"));
}

TEST_F(DesktopStore, AccountNamesNeverActAsPaths) {
    DesktopCredentialStore s(folder());
    // Parent steps, an absolute path, separators, bare dots, a backslash and a control character:
    // names that would cause trouble if used directly as file names.
    const std::vector<std::string> names = {"../../escape", "/etc/passwd", "a/b/c", "..", ".",
                                            "x\\y",         "nul\x01"};
    for (const auto& n : names) {
        ASSERT_TRUE(s.save(n, "v-" + n)) << n;
        const fs::path f = s.fileFor(n);
        // A separator that survived into the file name would give a different parent folder.
        EXPECT_EQ(f.parent_path(), fs::path(folder())) << n;
        EXPECT_EQ(f.filename().string().size(), 64u + 5u) << n;  // sha-256 hex + ".cred"
    }
    // Reading back only after all the saves shows that no two names share a file, since a later
    // save would have replaced the earlier value.
    for (const auto& n : names) EXPECT_EQ(s.load(n).value_or(""), "v-" + n) << n;
    EXPECT_FALSE(fs::exists(m_root / "escape"));
    EXPECT_FALSE(s.save("", "x"));
}

TEST_F(DesktopStore, RefusesFilesOthersCouldReadOrThatWereSwapped) {
    DesktopCredentialStore s(folder());
    ASSERT_TRUE(s.save("alice@example.com", "pw1"));
    const std::string file = s.fileFor("alice@example.com");
    ::chmod(file.c_str(), 0644);
    EXPECT_FALSE(s.load("alice@example.com"));
    ::chmod(file.c_str(), 0600);
    // Loading works again once the mode is restored, so a refusal neither deletes nor alters the
    // file.
    EXPECT_TRUE(s.load("alice@example.com"));

    // Another account's file copied over this one does not answer for it.
    ASSERT_TRUE(s.save("bob@example.com", "pw2"));
    // The copy is intact and owner-only, so being well formed is not enough: the contents have to
    // belong to the account that is asked for.
    fs::copy_file(s.fileFor("bob@example.com"), file, fs::copy_options::overwrite_existing);
    ::chmod(file.c_str(), 0600);
    EXPECT_FALSE(s.load("alice@example.com"));

    // A symbolic link is not followed.
    fs::remove(file);
    fs::create_symlink(s.fileFor("bob@example.com"), file);
    EXPECT_FALSE(s.load("alice@example.com"));
}

TEST_F(DesktopStore, AFolderInsideTheWritableFolderIsRefused) {
    DesktopCredentialStore inside((m_root / "writable" / "creds").string());
    EXPECT_FALSE(inside.save("alice@example.com", "pw"));
    // The refusal must come before any folder is created.
    EXPECT_FALSE(fs::exists(m_root / "writable" / "creds"));
    // The writable folder itself counts as inside, not only folders below it.
    DesktopCredentialStore same((m_root / "writable").string());
    EXPECT_FALSE(same.save("alice@example.com", "pw"));
}

TEST_F(DesktopStore, ALooseFolderIsMadeOwnerOnly) {
    // The mode is then set with chmod because the one given at creation depends on the process
    // umask.
    fs::create_directories(folder());
    ::chmod(folder().c_str(), 0755);
    DesktopCredentialStore s(folder());
    ASSERT_TRUE(s.save("alice@example.com", "pw"));
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    // Saving into an existing folder tightens 0755 to 0700 instead of refusing it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DesktopStore, RefusedFilesAndFoldersAreToldApartFromMissingOnes) {
    using Status = platform::CredentialStore::LookupStatus;
    DesktopCredentialStore s(folder());
    EXPECT_EQ(s.lookup("alice@example.com").status, Status::Absent);  // no folder yet
    ASSERT_TRUE(s.save("alice@example.com", "pw1"));
    // The folder exists by now, so this is the other way to be absent: a good folder without a
    // file for the account.
    EXPECT_EQ(s.lookup("bob@example.com").status, Status::Absent);
    const auto found = s.lookup("alice@example.com");
    EXPECT_EQ(found.status, Status::Found);
    EXPECT_EQ(found.secret, "pw1");

    // Not owner-only, damaged, a link: each refused, and the log says so.
    const std::string file = s.fileFor("alice@example.com");
    struct Case {
        const char* what;
        // These functions capture the path and the store by reference, so they must run while both
        // are still in scope.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"readable by others", [&] { ::chmod(file.c_str(), 0644); }},
        {"damaged", [&] { std::ofstream(file, std::ios::trunc) << "not a credential\n"; ::chmod(file.c_str(), 0600); }},
        {"a link", [&] {
             fs::remove(file);
             // Nothing was saved for bob in this test, so the link points at no file. Refused and
             // not Absent shows that the link itself is looked at, not just its target.
             fs::create_symlink(s.fileFor("bob@example.com"), file);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a good file, so the refusal can only come from what spoil does.
        ASSERT_TRUE(s.save("alice@example.com", "pw1")) << c.what;
        c.spoil();
        // Cleared after the save, so the word searched for below must come from this case's lookup
        // or load.
        m_log.clear();
        EXPECT_EQ(s.lookup("alice@example.com").status, Status::Refused) << c.what;
        // load returns nothing for a refused file and for a missing one alike; only lookup tells
        // them apart.
        EXPECT_FALSE(s.load("alice@example.com")) << c.what;
        EXPECT_NE(logText().find("refusing"), std::string::npos) << c.what << "\n" << logText();
        // Removes the spoiled file or link so that the next case saves to an empty place.
        fs::remove(file);
    }
}

TEST_F(DesktopStore, ALinkedFolderIsRefusedWhenLoadingAsWhenSaving) {
    // The real folder holds a good file; the store is pointed at a link to it.
    const std::string real = (m_root / "real").string();
    DesktopCredentialStore direct(real);
    ASSERT_TRUE(direct.save("alice@example.com", "pw1"));
    // This works only because SetUp leaves the credentials path uncreated; a link cannot be made
    // over an existing folder.
    fs::create_symlink(real, folder());
    DesktopCredentialStore linked(folder());
    m_log.clear();
    EXPECT_EQ(linked.lookup("alice@example.com").status, platform::CredentialStore::LookupStatus::Refused);
    EXPECT_FALSE(linked.load("alice@example.com"));
    EXPECT_NE(logText().find("symbolic link"), std::string::npos) << logText();
    EXPECT_FALSE(linked.save("alice@example.com", "pw2"));
    // Reading through the real folder proves that the refused save did not write pw2 through the
    // link.
    EXPECT_EQ(direct.load("alice@example.com").value_or(""), "pw1");
}

TEST(MemoryStore, LookupTellsFoundFromAbsent) {
    MemoryCredentialStore s;
    EXPECT_EQ(s.lookup("a@example.com").status, platform::CredentialStore::LookupStatus::Absent);
    ASSERT_TRUE(s.save("a@example.com", "one"));
    EXPECT_EQ(s.lookup("a@example.com").secret, "one");
}

}  // namespace
