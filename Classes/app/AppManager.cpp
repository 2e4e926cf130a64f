/*
 * Passes rating and link requests to static methods of a Java class and keeps video rewards within
 * a limit. Each Java method is looked up by name and signature at the time of the call, and the
 * call is dropped when the lookup finds nothing. The limit and the store link are file-level
 * values, so they outlive purgeShared. Parser and payer read the same limit, and an accepted
 * amount goes on to AdmobChartboost.
 */
#include "app/AppManager.h"

#include "app/AdmobChartboost.h"
#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

constexpr const char* kClassPath = "com/app/manager/AndroidManager";
constexpr const char* kTag = "AppManager";
constexpr int kDefaultMaxVideoReward = 100;

AppManager* s_pShared = nullptr;
std::string s_moreGamesUrl = "https://play.google.com/store/search?q=pub:Duskmarch&c=apps";
int s_nMaxVideoReward = kDefaultMaxVideoReward;

}  // namespace

AppManager* AppManager::shared() {
    if (!s_pShared) {
        s_pShared = new AppManager();
        s_pShared->init();
    }
    return s_pShared;
}

void AppManager::purgeShared() {
    delete s_pShared;
    s_pShared = nullptr;
}

void AppManager::init() {}

void AppManager::rateMe() {
    engine::logInfo(kTag, "vexmoth: rateMe()");
    if (const auto method = platform::StaticMethod::find(kClassPath, "rateApp", "()V")) method->callVoid();
}

void AppManager::moreGames() {
    engine::logInfo(kTag, "vexmoth: moreGames()");
    openUrl(s_moreGamesUrl);
}

void AppManager::openUrl(const std::string& url) {
    engine::logInfo(kTag, "vexmoth: openUrl()");
    if (const auto method = platform::StaticMethod::find(kClassPath, "openUrl", "(Ljava/lang/String;)V")) {
        method->callVoid(url);
    }
}

void AppManager::giveVideoReward(int n) {
    // Tested here as well as in parseVideoReward, because a caller may pass a number that never
    // went through the parser.
    if (n < 1 || n > s_nMaxVideoReward) {
        engine::logf(engine::LogLevel::Warn, kTag, "vexmoth: video reward refused: %d (allowed 1 to %d)", n,
                     s_nMaxVideoReward);
        return;
    }
    engine::logf(engine::LogLevel::Info, kTag, "vexmoth: reward from video: %i", n);
    AdmobChartboost::shared()->giveVideoReward(n);
}

void AppManager::setMoreGamesUrl(const std::string& url) {
    s_moreGamesUrl = url;
}

const std::string& AppManager::getMoreGamesUrl() {
    return s_moreGamesUrl;
}

void AppManager::setMaxVideoReward(int maximum) {
    // A maximum of 0 or less would leave no payable amount, so the former limit stays in force.
    if (maximum < 1) {
        engine::logf(engine::LogLevel::Warn, kTag, "video reward maximum %d ignored", maximum);
        return;
    }
    s_nMaxVideoReward = maximum;
}

int AppManager::getMaxVideoReward() {
    return s_nMaxVideoReward;
}

std::optional<int> AppManager::parseVideoReward(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;  // nine digits cannot overflow an int
    int value = 0;
    for (const char c : text) {
        // Signs, spaces and points are refused along with letters, so "+5" and "5 " both give
        // nothing.
        if (c < '0' || c > '9') return std::nullopt;
        // Leading zeros are harmless: "042" runs through 0, 4 and 42.
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > s_nMaxVideoReward) return std::nullopt;
    return value;
}
