/*
 * Resolves resource names to real files, reads whole files into memory and replaces files by
 * writing a temporary one and renaming it. A read goes from getFileData through
 * fullPathForFilename, which tries the root and then the search paths, to readWhole, which opens
 * the path found and checks it again. The property list getters hand those bytes to plist, and
 * writeValueMapToFile runs the other way, into the raw-byte writeFileAtomically. Paths are joined
 * at lookup time, so changing the root also moves every relative search path.
 */
#include "engine/data/FileUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/system/Log.h"
#include "engine/data/Plist.h"

namespace engine {

namespace {

constexpr const char* kTag = "FileUtils";

bool isAbsolute(std::string_view p) {
    return !p.empty() && p.front() == '/';
}

// Adds a slash only where one is needed: "res" and "res/" both give "res/a.png" for "a.png". An
// empty folder leaves the name alone, so with no root set, names resolve against the current
// folder.
std::string joinPath(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out = dir;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// stat follows symbolic links, so a link to a regular file counts as one; folders, devices and
// FIFOs do not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty input would become "/", the file system root, so setWritablePath handles the empty case
// before calling this.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The folder part of a path, in a form open() accepts: "a.txt" gives ".", "/a.txt" gives "/" and
// "x/y.txt" gives "x".
std::string dirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Close and report the result (a failed close can mean lost data).
    bool close() {
        const int fd = m_fd;
        // The number is forgotten before closing, so the destructor cannot close it a second time
        // and hit a descriptor that has since been reused. Calling close() again then reports
        // success.
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<FileUtils> FileUtils::s_instance;

FileUtils* FileUtils::getInstance() {
    // Created on first use without a lock, which relies on main-thread use. Pointers handed out
    // earlier dangle after destroyInstance().
    if (!s_instance) s_instance.reset(new FileUtils());
    return s_instance.get();
}

void FileUtils::destroyInstance() {
    s_instance.reset();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    m_root = dir;
}

void FileUtils::addSearchPath(const std::string& dir) {
    if (dir.empty()) return;
    // Duplicates are found by exact text, so "img" and "img/" are kept as two entries. The first
    // occurrence keeps its place in the search order.
    for (const auto& existing : m_searchPaths)
        if (existing == dir) return;
    m_searchPaths.push_back(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    m_searchPaths.clear();
    // Going through addSearchPath drops empty and repeated entries, so the stored list can be
    // shorter than the one given.
    for (const auto& d : dirs) addSearchPath(d);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return std::string();
    // An absolute name bypasses the root and the search paths; it is either that file or nothing.
    if (isAbsolute(name)) {
        std::string path(name);
        return isRegularFile(path) ? path : std::string();
    }
    std::string candidate = joinPath(m_root, name);
    if (isRegularFile(candidate)) return candidate;
    for (const auto& dir : m_searchPaths) {
        // With root "/res", folder "hd" and name "a.png" this tries "/res/hd/a.png"; an absolute
        // folder is used without the root.
        const std::string base = isAbsolute(dir) ? dir : joinPath(m_root, dir);
        candidate = joinPath(base, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(std::string_view name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& fullPath) const {
    struct stat st {};
    return ::stat(fullPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    if (isDirectoryExist(fullPath)) return true;
    // Walks the path one slash at a time and creates what is missing: "a/b/c" checks "a", then
    // "a/b", then "a/b/c". A leading slash yields an empty first part, which is skipped.
    std::string partial;
    size_t pos = 0;
    while (pos <= fullPath.size()) {
        const size_t next = fullPath.find('/', pos);
        const size_t end = next == std::string::npos ? fullPath.size() : next;
        partial = fullPath.substr(0, end);
        if (!partial.empty() && !isDirectoryExist(partial)) {
            // EEXIST is tolerated because something else may create the folder between the check
            // and mkdir. It also occurs when a plain file has that name, which is why the result
            // comes from a final folder check.
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                logf(LogLevel::Error, kTag, "cannot create folder %s: %s", partial.c_str(),
                     std::strerror(errno));
                return false;
            }
        }
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return isDirectoryExist(fullPath);
}

Data FileUtils::readWhole(const std::string& fullPath, std::string_view name) const {
    const std::string shown(name);
    // Non-blocking so a FIFO swapped in after the lookup cannot hang the read; fstat refuses it below.
    Fd fd(::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        logf(LogLevel::Error, kTag, "cannot open %s: %s", shown.c_str(), std::strerror(errno));
        return Data();
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the type and size belong to the very file
    // that is read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        logf(LogLevel::Error, kTag, "%s is not a regular file", shown.c_str());
        return Data();
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        logf(LogLevel::Error, kTag, "%s is too large (%lld bytes, limit %llu)", shown.c_str(),
             static_cast<long long>(st.st_size), static_cast<unsigned long long>(kMaxFileSize));
        return Data();
    }
    // The buffer is sized from fstat, so bytes appended to the file after that are not read. An
    // empty file skips the loop and gives an empty but non-null Data.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        // read may return fewer bytes than asked, so each round continues at offset got; EINTR
        // just repeats the round.
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            logf(LogLevel::Error, kTag, "cannot read %s: %s", shown.c_str(), std::strerror(errno));
            return Data();
        }
        if (n == 0) break;  // the file shrank under us: keep what is there
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return Data(std::move(bytes));
}

Data FileUtils::getFileData(std::string_view name) const {
    const std::string full = fullPathForFilename(name);
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "file not found: %.*s", static_cast<int>(name.size()), name.data());
        return Data();
    }
    return readWhole(full, name);
}

std::string FileUtils::getStringFromFile(std::string_view name) const {
    const Data data = getFileData(name);
    // A null Data has an empty view, so a failed read and an empty file look the same here. Use
    // getFileData to tell them apart.
    return std::string(data.view());
}

ValueMap FileUtils::getValueMapFromFile(std::string_view name) const {
    ValueMap out;
    const Data data = getFileData(name);
    if (data.isNull()) return out;
    // The name is passed along only to label parse errors in the log.
    plist::parseDict(data.view(), &out, name);
    return out;
}

ValueVector FileUtils::getValueVectorFromFile(std::string_view name) const {
    ValueVector out;
    const Data data = getFileData(name);
    if (data.isNull()) return out;
    plist::parseArray(data.view(), &out, name);
    return out;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, plist::write(map));
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_writablePath = dir.empty() ? std::string() : withSlash(dir);
}

std::string FileUtils::getWritablePath() const {
    // The fallback carries its own slash, so callers can append a file name directly in both
    // cases.
    return m_writablePath.empty() ? std::string("./") : m_writablePath;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const uint8_t* bytes, size_t size) const {
    if (fullPath.empty() || fullPath.back() == '/') {
        logf(LogLevel::Error, kTag, "cannot write \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    // A null pointer is accepted with size 0, which writes an empty file.
    if (size > 0 && !bytes) return false;
    // The temporary file sits beside the target because rename cannot move a file across file
    // systems.
    std::string tmpl = fullPath + ".tmp.XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable, null-terminated buffer;
    // the real name is read back from it afterwards.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    Fd fd(::mkstemp(name.data()));
    if (fd.get() < 0) {
        logf(LogLevel::Error, kTag, "cannot create a temporary file for %s: %s", fullPath.c_str(),
             std::strerror(errno));
        return false;
    }
    const std::string tmpPath(name.data());
    // Logs first, because close and unlink may overwrite the errno that explains the failure.
    auto abandon = [&](const char* what) {
        logf(LogLevel::Error, kTag, "cannot write %s (%s): %s", fullPath.c_str(), what, std::strerror(errno));
        fd.close();
        ::unlink(tmpPath.c_str());
        return false;
    };
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd.get(), bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write");
        }
        if (n == 0) {
            // A write that returns 0 sets no errno and would loop forever if retried, so it is
            // turned into an I/O error the log can name.
            errno = EIO;
            return abandon("write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    if (::fsync(fd.get()) != 0) return abandon("fsync");
    if (!fd.close()) {
        ::unlink(tmpPath.c_str());
        logf(LogLevel::Error, kTag, "cannot write %s (close): %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // rename swaps the target in one step, so someone opening the path gets the whole old file or
    // the whole new one.
    if (::rename(tmpPath.c_str(), fullPath.c_str()) != 0) {
        logf(LogLevel::Error, kTag, "cannot write %s (rename): %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmpPath.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves the new file in place, so it is only logged.
    Fd dir(::open(dirOf(fullPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0 && ::fsync(dir.get()) != 0)
        logf(LogLevel::Warn, kTag, "cannot sync the folder of %s: %s", fullPath.c_str(),
             std::strerror(errno));
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, std::string_view bytes) const {
    return writeFileAtomically(fullPath, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::vector<uint8_t>& bytes) const {
    return writeFileAtomically(fullPath, bytes.data(), bytes.size());
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (::unlink(fullPath.c_str()) != 0) {
        logf(LogLevel::Warn, kTag, "cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& fromFullPath, const std::string& toFullPath) const {
    if (::rename(fromFullPath.c_str(), toFullPath.c_str()) != 0) {
        logf(LogLevel::Warn, kTag, "cannot rename %s to %s: %s", fromFullPath.c_str(), toFullPath.c_str(),
             std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
