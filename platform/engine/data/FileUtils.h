#pragma once
// Files: the packaged resources (a root plus search paths), the writable folder and atomic writes.
// Main-thread object; readers of outside bytes never crash on a missing or damaged file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Data.h"
#include "engine/core/Value.h"

namespace engine {

class FileUtils {
public:
    // Anything bigger is not a real resource; refusing it keeps a bad path from eating memory.
    static constexpr uint64_t kMaxFileSize = 256ull * 1024 * 1024;

    static FileUtils* getInstance();
    // Tests reset it: root, search paths and writable folder go back to their defaults.
    static void destroyInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_root; }
    // Searched in order after the root; a relative folder is taken inside the root.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The first existing regular file among root/name, then each search path; an absolute name
    // is kept as it is. Empty when nothing is found.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;
    bool isDirectoryExist(const std::string& fullPath) const;
    // Creates the folder and its parents; true when it exists afterwards.
    bool createDirectory(const std::string& fullPath) const;

    // The whole file. A null Data (and a log line) when it is missing, unreadable or too large.
    Data getFileData(std::string_view name) const;
    // The whole file as text; "" when it cannot be read.
    std::string getStringFromFile(std::string_view name) const;

    // The root dictionary / array of an XML property list; empty (and a log line) on any damage.
    ValueMap getValueMapFromFile(std::string_view name) const;
    ValueVector getValueVectorFromFile(std::string_view name) const;
    // Writes a dictionary as an XML property list, atomically.
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

    // Always ends with "/". The host and tests choose it; the default is the current folder.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // Temporary file in the same folder, every write checked, fsync, rename: on any failure the
    // old file is untouched and no temporary file is left behind.
    bool writeFileAtomically(const std::string& fullPath, const uint8_t* bytes, size_t size) const;
    bool writeFileAtomically(const std::string& fullPath, std::string_view bytes) const;
    bool writeFileAtomically(const std::string& fullPath, const std::vector<uint8_t>& bytes) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& fromFullPath, const std::string& toFullPath) const;

private:
    FileUtils() = default;
    // Reads a file at a full path; logs under the given display name.
    Data readWhole(const std::string& fullPath, std::string_view name) const;

    std::string m_root;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;

    static std::unique_ptr<FileUtils> s_instance;
};

}  // namespace engine
