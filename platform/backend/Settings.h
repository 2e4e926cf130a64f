#pragma once
// Where the back-end is and which title we are. Settings, not constants: the host, the
// environment and tests change them; the defaults are the shipped title's.
#include <string>

namespace platform::backend {

class Settings {
public:
    static constexpr const char* kDefaultTitleId = "5C1D0";
    // Sixteen hex digits, as the service's template ids are.
    static constexpr const char* kDefaultRecoveryTemplateId = "3F0A9C6E21B84D57";

    // Environment: EMBERFOLD_BACKEND_URL, EMBERFOLD_BACKEND_TITLE_ID,
    // EMBERFOLD_BACKEND_RECOVERY_TEMPLATE. Unset or empty variables leave the value alone.
    static void loadFromEnvironment();
    // Defaults again (tests).
    static void reset();

    static const std::string& titleId();
    static void setTitleId(const std::string& id);
    static const std::string& recoveryTemplateId();
    static void setRecoveryTemplateId(const std::string& id);

    // "https://{titleId}.playfabapi.com" unless an address was set; never ends with "/".
    static std::string baseUrl();
    // An empty address goes back to the default.
    static void setBaseUrl(const std::string& url);

    // Offline: no request goes out, every call fails on the next frame with kErrorOffline.
    static bool offline();
    static void setOffline(bool offline);

    // Seconds before a request counts as failed.
    static int timeoutSeconds();
    static void setTimeoutSeconds(int seconds);
};

}  // namespace platform::backend
