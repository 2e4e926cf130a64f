/*
 * Keeps each account's secret in a three-line text file: a format marker, the account name in hex
 * and the secret in hex. Saving checks the folder, writes a temporary file in it and renames that
 * over the final name. Reading checks the folder, then the opened file, then the content, before a
 * secret is handed out. load() is a thin layer over lookup(), so both apply the same checks. The
 * folder path is the only state held.
 */
#include "credentials/DesktopCredentialStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/data/Hex.h"

namespace platform {
namespace {

constexpr const char* kTag = "credentials";
constexpr const char* kMagic = "emberfold-credential 1";
// Hex takes two characters per byte, so after the 22-byte marker and three newlines this leaves
// 8179 bytes for name and secret together.
constexpr size_t kMaxFileBytes = 16 * 1024;

std::string toHex(const unsigned char* bytes, size_t n) { return engine::hexEncode(bytes, n); }
std::string toHex(const std::string& s) { return engine::hexEncode(s.data(), s.size()); }
bool fromHex(const std::string& hex, std::string& out) { return engine::hexDecode(hex, out); }

// Hex SHA-256 of the name, 64 characters long. Empty when OpenSSL fails, which fileFor() passes on
// as an empty path.
std::string digest(const std::string& name) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(name.data(), name.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
    return toHex(md, len);
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Both paths made absolute and normal, without requiring them to exist.
std::filesystem::path normal(const std::string& p) {
    std::error_code ec;
    auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
    return abs.lexically_normal();
}

// Compares whole path components, so /data/save2 is not inside /data/save, as a string prefix test
// would claim. A folder counts as inside itself.
bool isInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

std::string DesktopCredentialStore::defaultFolder() {
    if (auto d = envOr("EMBERFOLD_CREDENTIALS_DIR"); !d.empty()) return d;
    if (auto x = envOr("XDG_CONFIG_HOME"); !x.empty()) return x + "/emberfold/credentials";
    if (auto h = envOr("HOME"); !h.empty()) return h + "/.config/emberfold/credentials";
    return ".emberfold-credentials";
}

DesktopCredentialStore::DesktopCredentialStore(std::string folder) : m_folder(std::move(folder)) {
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

std::string DesktopCredentialStore::fileFor(const std::string& account) const {
    if (account.empty() || m_folder.empty()) return {};
    const std::string d = digest(account);
    if (d.empty()) return {};
    return m_folder + "/" + d + ".cred";
}

bool DesktopCredentialStore::usable() const {
    if (m_folder.empty()) return false;
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // Both paths are resolved first, so a symbolic link or a ".." in the configured folder does
    // not hide that it leads into the writable one.
    if (!writable.empty() && isInside(normal(m_folder), normal(writable))) {
        engine::logError(kTag, "the credential folder lies inside the writable folder; refusing to use it");
        return false;
    }
    return true;
}

bool DesktopCredentialStore::ensureFolder() const {
    std::error_code ec;
    // The error code is not looked at, because the lstat() below decides whether the folder is
    // there.
    std::filesystem::create_directories(m_folder, ec);
    struct stat st {};
    // lstat() describes a link itself, so a symbolic link to a folder fails S_ISDIR here.
    if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        engine::logError(kTag, "the credential folder is missing or not ours: " + m_folder);
        return false;
    }
    // An existing folder with wider rights is tightened instead of refused: 0755 becomes 0700.
    if ((st.st_mode & 0777) != 0700 && ::chmod(m_folder.c_str(), 0700) != 0) {
        engine::logError(kTag, "cannot make the credential folder owner-only: " + m_folder);
        return false;
    }
    return true;
}

bool DesktopCredentialStore::save(const std::string& account, const std::string& secret) {
    const std::string path = fileFor(account);
    if (path.empty() || !usable() || !ensureFolder()) return false;
    const std::string content = std::string(kMagic) + "\n" + toHex(account) + "\n" + toHex(secret) + "\n";
    // The temporary file sits in the same folder because rename() cannot move a file across file
    // systems.
    std::string tmpl = m_folder + "/.tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());  // created 0600
    if (fd < 0) {
        engine::logError(kTag, "cannot create a credential file");
        return false;
    }
    bool good = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (good && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            good = false;
        else
            done += static_cast<size_t>(n);
    }
    // Flushed before the rename; otherwise a crash could leave the final name on a file whose data
    // never reached the disk.
    good = good && ::fsync(fd) == 0;
    // close() stands first in the condition so that an earlier failure cannot short-circuit it and
    // leak the descriptor.
    good = (::close(fd) == 0) && good;
    good = good && std::rename(name.data(), path.c_str()) == 0;
    // The buffer held the secret in hex; wipe it before it goes back to the heap.
    OPENSSL_cleanse(const_cast<char*>(content.data()), content.size());
    // Only a successful rename replaces the account's earlier file, so after any failure that file
    // is still as it was.
    if (!good) {
        ::unlink(name.data());
        engine::logError(kTag, "could not write a credential file");
        return false;
    }
    return true;
}

std::optional<std::string> DesktopCredentialStore::load(const std::string& account) const {
    Lookup found = lookup(account);
    if (found.status != LookupStatus::Found) return std::nullopt;
    return std::move(found.secret);
}

bool DesktopCredentialStore::folderSafe() const {
    struct stat st {};
    // A missing folder passes, so that lookup() goes on to open(), gets ENOENT and reports Absent
    // instead of Refused.
    if (::lstat(m_folder.c_str(), &st) != 0) return errno == ENOENT;  // nothing stored yet
    if (S_ISLNK(st.st_mode)) {
        engine::logError(kTag, "the credential folder is a symbolic link; refusing to read it: " + m_folder);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        engine::logError(kTag, "the credential folder is not a folder of ours; refusing to read it: " + m_folder);
        return false;
    }
    return true;
}

CredentialStore::Lookup DesktopCredentialStore::lookup(const std::string& account) const {
    const Lookup refused{LookupStatus::Refused, {}};
    const std::string path = fileFor(account);
    // No path, as for an empty account name, counts as Absent.
    if (path.empty()) return {};
    if (!usable() || !folderSafe()) return refused;
    // With O_NOFOLLOW a symbolic link in the file's place makes open() fail with an error other
    // than ENOENT, which ends as Refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        engine::logf(engine::LogLevel::Warn, kTag, "refusing a credential file that cannot be opened safely: %s",
                     std::strerror(errno));
        return refused;
    }
    // Checks the open descriptor, not the path, so the file examined is the one read even if the
    // path is replaced in between.
    struct stat st {};
    // Any group or other permission bit refuses the file: 0640 & 0077 leaves 0040, while 0600
    // leaves 0.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 0077) != 0 || st.st_size <= 0 || static_cast<size_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        engine::logWarn(kTag, "refusing a credential file that is not owner-only or not a plain file");
        return refused;
    }
    std::string content(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    content.resize(got);

    Lookup result = refused;
    // Positions of the three newlines; npos is carried forward, so no search starts from a missing
    // one. For the account "ab" the marker ends at a = 22, the name "6162" fills 23 to 26 and b is
    // 27.
    const size_t a = content.find('\n');
    const size_t b = a == std::string::npos ? a : content.find('\n', a + 1);
    const size_t c = b == std::string::npos ? b : content.find('\n', b + 1);
    std::string storedAccount, secret;
    // The test on c comes first because the substr() positions are valid only when all three
    // newlines were found.
    if (c != std::string::npos && content.compare(0, a, kMagic) == 0 &&
        fromHex(content.substr(a + 1, b - a - 1), storedAccount) && storedAccount == account &&
        fromHex(content.substr(b + 1, c - b - 1), secret)) {
        result = Lookup{LookupStatus::Found, std::move(secret)};
    } else {
        engine::logWarn(kTag, "refusing a damaged credential file");
    }
    OPENSSL_cleanse(content.data(), content.size());
    return result;
}

bool DesktopCredentialStore::remove(const std::string& account) {
    const std::string path = fileFor(account);
    if (path.empty() || !usable()) return false;
    // Also false when the account had no file, since unlink() then fails.
    return ::unlink(path.c_str()) == 0;
}

}  // namespace platform
