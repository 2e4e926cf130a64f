#pragma once
// The engine's key-value settings store. Kept as an XML property list "UserDefault.xml" in the
// writable folder, read lazily on first use from the folder current at that time (a changed
// writable folder is picked up on the next access), and written atomically on every set, so a
// crash never loses a stored value. flush() writes again only when a previous write failed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    static UserDefault* getInstance();
    static void destroyInstance();

    int getIntegerForKey(std::string_view key, int def = 0);
    void setIntegerForKey(std::string_view key, int value);
    bool getBoolForKey(std::string_view key, bool def = false);
    void setBoolForKey(std::string_view key, bool value);
    float getFloatForKey(std::string_view key, float def = 0.0f);
    void setFloatForKey(std::string_view key, float value);
    double getDoubleForKey(std::string_view key, double def = 0.0);
    void setDoubleForKey(std::string_view key, double value);
    std::string getStringForKey(std::string_view key, std::string_view def = "");
    void setStringForKey(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key);
    void deleteValueForKey(std::string_view key);

    // Writes the store if a previous write failed; true when the file holds every value.
    bool flush();
    // The file's full path in the current writable folder.
    std::string getFilePath() const;

private:
    UserDefault() = default;
    void ensureLoaded();
    void set(std::string_view key, Value value);
    bool write();

    ValueMap m_values;
    std::string m_loadedFrom;  // the file the values came from; empty before the first load
    bool m_dirty = false;

    static std::unique_ptr<UserDefault> s_instance;
};

}  // namespace engine
