/*
 * Builds the save file's path from a base name and opens files as handles that close themselves.
 * It also finds unused names for copies placed beside a file.
 */
#include "state/RecordStore.h"

#include <filesystem>

#include "engine/data/FileUtils.h"

std::string RecordStore::getFilename(const std::string& base) {
    return engine::FileUtils::getInstance()->getWritablePath() + base + "_db";
}

RecordStore::FilePtr RecordStore::OpenPath(const std::string& fullPath, FileOpenMode mode) {
    return FilePtr(std::fopen(fullPath.c_str(), mode == FileOpenMode_Write ? "wb" : "rb"));
}

RecordStore::FilePtr RecordStore::OpenFile(const std::string& base, FileOpenMode mode) {
    return OpenPath(getFilename(base), mode);
}

bool RecordStore::isFileExists(const std::string& base) {
    FilePtr f(std::fopen(getFilename(base).c_str(), "r"));
    return f != nullptr;
}

std::string RecordStore::freeNameBeside(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        const std::string name = path + suffix + (n == 0 ? std::string() : "." + std::to_string(n));
        // The link itself is examined, so a dangling link also counts as taken. Names are tried as
        // suffix, suffix.1 and so on up to suffix.999.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    }
    return {};
}
