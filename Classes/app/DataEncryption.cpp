/*
 * Copies a packaged file byte for byte to the writable folder, reading it whole into memory first.
 */
#include "app/DataEncryption.h"

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

bool DataEncryption::copyData(const std::string& fileName) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const engine::Data data = files->getFileData(fileName);
    if (data.isNull()) {
        // Truncating here would throw away the copy of an earlier start for nothing.
        engine::logf(engine::LogLevel::Warn, "DataEncryption", "copyData: cannot read %s, earlier copy kept",
                     fileName.c_str());
        return false;
    }
    // The name is appended with no separator, so the writable path has to end in one.
    const std::string target = files->getWritablePath() + fileName;
    if (!files->writeFileAtomically(target, data.bytes(), data.size())) {
        engine::logf(engine::LogLevel::Warn, "DataEncryption", "copyData: cannot write %s", target.c_str());
        return false;
    }
    return true;
}

void DataEncryption::decodeData() const {
    // The result is dropped: a failed copy shows only in the log, and the boot goes on.
    copyData("res");
}

void DataEncryption::deleteData() const {}
