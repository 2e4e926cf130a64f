/*
 * Serves typed settings from a map held in memory and mirrors changes to a property list file. The
 * calls that take a key first run ensureLoaded(), which compares the current path with
 * m_loadedFrom and loads again when they differ. Setters then pass through set() to write(), which
 * saves the whole map to m_loadedFrom, so loading has to come first. A failed save leaves m_dirty
 * true, and the next set or flush() tries again.
 */
#include "engine/data/UserDefault.h"

#include <filesystem>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/data/Plist.h"

namespace engine {

namespace {
constexpr const char* kTag = "UserDefault";

// "UserDefault.xml.damaged", or "UserDefault.xml.damaged.N" when earlier damaged copies hold the
// smaller names: every damaged file is kept.
std::string freeAsideName(const std::string& path) {
    // symlink_status() does not follow links, so a link whose target is gone still counts as a
    // taken name.
    auto taken = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
    };
    const std::string base = path + ".damaged";
    if (!taken(base)) return base;
    for (unsigned n = 1;; ++n) {
        const std::string numbered = base + "." + std::to_string(n);
        if (!taken(numbered)) return numbered;
    }
}
}  // namespace

std::unique_ptr<UserDefault> UserDefault::s_instance;

UserDefault* UserDefault::getInstance() {
    if (!s_instance) s_instance.reset(new UserDefault());
    return s_instance.get();
}

// A store with an unsaved change gets one more try before it goes. A later getInstance() builds a
// new store, which reads the file again.
void UserDefault::destroyInstance() {
    if (s_instance && s_instance->m_dirty) s_instance->flush();
    s_instance.reset();
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::ensureLoaded() {
    const std::string path = getFilePath();
    if (path == m_loadedFrom) return;
    // A pending failed write belongs to the old folder; try it once more before switching.
    if (m_dirty && !m_loadedFrom.empty()) {
        const std::string xml = plist::write(m_values);
        if (!FileUtils::getInstance()->writeFileAtomically(m_loadedFrom, xml))
            logf(LogLevel::Error, kTag, "settings for %s could not be written", m_loadedFrom.c_str());
    }
    // Recorded before the file is read, so a missing file also counts as loaded and later calls
    // return at the comparison above.
    m_loadedFrom = path;
    m_values.clear();
    m_dirty = false;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) return;  // first run: nothing stored yet
    const Data data = fu->getFileData(path);
    if (data.isNull()) return;
    if (!plist::parseDict(data.view(), &m_values, path)) {
        // Keep the damaged file for inspection instead of overwriting it with the next set.
        const std::string aside = freeAsideName(path);
        // Renaming frees the normal path, so the next write() creates a new file there and leaves
        // the damaged one as it was.
        if (fu->renameFile(path, aside)) {
            logf(LogLevel::Error, kTag, "damaged settings file moved to %s; starting empty", aside.c_str());
        } else {
            logf(LogLevel::Error, kTag, "damaged settings file %s could not be moved aside", path.c_str());
        }
        m_values.clear();
    }
}

bool UserDefault::write() {
    const std::string xml = plist::write(m_values);
    if (!FileUtils::getInstance()->writeFileAtomically(m_loadedFrom, xml)) {
        // The values stay in memory and are marked unsaved. Without the mark, set() would skip an
        // equal value and flush() would return true without writing.
        m_dirty = true;
        logf(LogLevel::Error, kTag, "cannot save settings to %s", m_loadedFrom.c_str());
        return false;
    }
    m_dirty = false;
    return true;
}

// Setting 5 over a stored 5 returns early while the file is up to date. After a failed save the
// same call goes on to write(), so repeating a set also retries the save.
void UserDefault::set(std::string_view key, Value value) {
    ensureLoaded();
    const Value* existing = m_values.find(key);
    if (existing && *existing == value && !m_dirty) return;  // nothing changes on disk
    m_values.set(key, std::move(value));
    write();
}

int UserDefault::getIntegerForKey(std::string_view key, int def) {
    ensureLoaded();
    return m_values.intFor(key, def);
}
void UserDefault::setIntegerForKey(std::string_view key, int value) {
    set(key, Value(value));
}

bool UserDefault::getBoolForKey(std::string_view key, bool def) {
    ensureLoaded();
    return m_values.boolFor(key, def);
}
void UserDefault::setBoolForKey(std::string_view key, bool value) {
    set(key, Value(value));
}

float UserDefault::getFloatForKey(std::string_view key, float def) {
    ensureLoaded();
    return m_values.floatFor(key, def);
}
void UserDefault::setFloatForKey(std::string_view key, float value) {
    set(key, Value(value));
}

double UserDefault::getDoubleForKey(std::string_view key, double def) {
    ensureLoaded();
    return m_values.doubleFor(key, def);
}
void UserDefault::setDoubleForKey(std::string_view key, double value) {
    set(key, Value(value));
}

std::string UserDefault::getStringForKey(std::string_view key, std::string_view def) {
    ensureLoaded();
    return m_values.stringFor(key, def);
}
void UserDefault::setStringForKey(std::string_view key, std::string_view value) {
    set(key, Value(value));
}

bool UserDefault::hasKey(std::string_view key) {
    ensureLoaded();
    return m_values.contains(key);
}

void UserDefault::deleteValueForKey(std::string_view key) {
    ensureLoaded();
    if (m_values.erase(key)) write();
}

// Loading comes first because a changed folder replaces the values and resets m_dirty, so the flag
// tested below describes the current file.
bool UserDefault::flush() {
    ensureLoaded();
    if (!m_dirty) return true;
    return write();
}

}  // namespace engine
