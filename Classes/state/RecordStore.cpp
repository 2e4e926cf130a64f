#include "state/RecordStore.h"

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
