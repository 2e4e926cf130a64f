#pragma once
// Names and opens the save file in the writable folder.
#include <cstdio>
#include <memory>
#include <string>

enum FileOpenMode {
    FileOpenMode_Read = 0,   // "rb"
    FileOpenMode_Write = 1,  // "wb", created or truncated
};

class RecordStore {
public:
    struct FileCloser {
        void operator()(std::FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    static constexpr const char* kSaveBaseName = "emberfold";

    // The writable folder joined with the base name formatted by "%s_db".
    static std::string getFilename(const std::string& base);
    // Null when the file does not open.
    static FilePtr OpenFile(const std::string& base, FileOpenMode mode);
    static FilePtr OpenPath(const std::string& fullPath, FileOpenMode mode);
    static bool isFileExists(const std::string& base);
    // A free name beside a file for keeping a copy of it: path + suffix, or with ".1", ".2", ...
    // appended when that is taken. Empty when a thousand of them are.
    static std::string freeNameBeside(const std::string& path, const std::string& suffix);
};
