/*
 * Passes advert requests to static Java methods and credits gems for a rewarded video. The shared
 * object is made on first use; purgeShared deletes it, pointers kept from before are then dead,
 * and the next shared() makes a new one.
 */
#include "app/AdmobChartboost.h"

#include "state/UISetLayerb.h"
#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

AdmobChartboost* s_pShared = nullptr;

void callActivity(const char* method) {
    // When the Java method is not found, the request is dropped without a message.
    if (const auto found = platform::StaticMethod::find("com/game/ashgrove/Fernleap", method, "()V"))
        found->callVoid();
}

}  // namespace

AdmobChartboost* AdmobChartboost::shared() {
    if (!s_pShared) {
        s_pShared = new AdmobChartboost();
        s_pShared->init();
    }
    return s_pShared;
}

void AdmobChartboost::purgeShared() {
    delete s_pShared;
    s_pShared = nullptr;
}

void AdmobChartboost::init() {}

void AdmobChartboost::showBannerAdmob() {}

void AdmobChartboost::showInterstitialAdmob() {
    callActivity("showInterstitialAdmob");
}

void AdmobChartboost::playRewardedVideo(int /*n*/) {
    callActivity("playRewardedVideo");
}

void AdmobChartboost::giveVideoReward(int n) {
    engine::logf(engine::LogLevel::Info, "AdmobChartboost", "vexmoth: giveVideoReward: %d", n);
    UISetLayerb::shared()->alterGemsNum(n);
}
