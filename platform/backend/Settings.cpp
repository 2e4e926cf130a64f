/*
 * Keeps the back-end settings in one process-wide Values object that the static Settings methods
 * read and write, so a change is seen by the next call anywhere.
 */
#include "backend/Settings.h"

#include <cstdlib>

namespace platform::backend {
namespace {

struct Values {
    std::string titleId = Settings::kDefaultTitleId;
    std::string recoveryTemplateId = Settings::kDefaultRecoveryTemplateId;
    std::string baseUrl;  // empty: derived from the title id
    bool offline = false;
    int timeoutSeconds = 15;
};

Values& values() {
    // Built on first use, so it is ready even for a call made during another file's static
    // initialisation.
    static Values v;
    return v;
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string trimSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

void Settings::loadFromEnvironment() {
    // An unset variable and an empty one both leave the current value alone.
    if (auto v = envOr("EMBERFOLD_BACKEND_URL"); !v.empty()) setBaseUrl(v);
    if (auto v = envOr("EMBERFOLD_BACKEND_TITLE_ID"); !v.empty()) setTitleId(v);
    if (auto v = envOr("EMBERFOLD_BACKEND_RECOVERY_TEMPLATE"); !v.empty()) setRecoveryTemplateId(v);
}

void Settings::reset() {
    // Also drops the URL override and the offline switch; the environment is not read again.
    values() = Values{};
}

const std::string& Settings::titleId() {
    return values().titleId;
}
void Settings::setTitleId(const std::string& id) {
    values().titleId = id;
}
const std::string& Settings::recoveryTemplateId() {
    return values().recoveryTemplateId;
}
void Settings::setRecoveryTemplateId(const std::string& id) {
    values().recoveryTemplateId = id;
}

std::string Settings::baseUrl() {
    // An override wins over the title id; setting it to "" or "/" brings the derived address back.
    if (!values().baseUrl.empty()) return values().baseUrl;
    return "https://" + values().titleId + ".playfabapi.com";
}

void Settings::setBaseUrl(const std::string& url) {
    values().baseUrl = trimSlashes(url);
}

bool Settings::offline() {
    return values().offline;
}
void Settings::setOffline(bool offline) {
    values().offline = offline;
}

int Settings::timeoutSeconds() {
    return values().timeoutSeconds;
}
void Settings::setTimeoutSeconds(int seconds) {
    // Zero and negative values become one second: -3 is stored as 1.
    values().timeoutSeconds = seconds > 0 ? seconds : 1;
}

}  // namespace platform::backend
