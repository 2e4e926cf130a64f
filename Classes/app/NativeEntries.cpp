// The native entries the Java shell calls: library load, the surface's creation (which starts the
// game), the purchase and video-reward entries of the store manager and the activity's rewards.
#include <jni.h>

#include <cstdlib>
#include <string>

#include "app/AppDelegate.h"
#include "app/AppManager.h"
#include "engine/system/Log.h"
#include "jni/JniSupport.h"
#include "jni/Renderer.h"
#include "shop/PaymentManager.h"

namespace {
constexpr int kShareFacebookRewardCoin = 10000;  // SHARE_FACEBOOK_REWARD_COIN
}

extern "C" {

// The virtual machine calls this while loading the library, before Java can use the other entries,
// so the stored pointer is ready for them. The returned value is the JNI version the library
// needs; the load fails if the virtual machine does not support it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    platform::JniSupport::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// The exported name spells out the Java package, class and method, so renaming any of them on one
// side alone breaks the link. The renderer receives a factory, not a finished delegate.
JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                           jint height) {
    platform::Renderer::init(width, height, [] { return new AppDelegate(); });
}

// The amount arrives as text and is parsed strictly: with the limit at 100, "50" pays 50, while
// "50 gems" and "101" pay nothing.
JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_giveVideoReward(JNIEnv* env, jclass,
                                                                           jstring amount) {
    const std::string text = platform::javaStringToUtf8(env, amount);
    const auto reward = AppManager::parseVideoReward(text);
    if (!reward) {
        // Only a plain amount within the limit pays: a damaged or hostile shell must not mint gems.
        engine::logf(engine::LogLevel::Warn, "AppManager",
                     "vexmoth: video reward refused: \"%s\" (allowed 1 to %d)", text.c_str(),
                     AppManager::getMaxVideoReward());
        return;
    }
    AppManager::shared()->giveVideoReward(*reward);
}

JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_jniOnComplete(JNIEnv* env, jclass,
                                                                         jstring productId) {
    const std::string id = platform::javaStringToUtf8(env, productId);
    engine::logf(engine::LogLevel::Info, "PaymentManager", "vexmoth: jni call onComplete: %s", id.c_str());
    // The pointer is valid only until this function returns, so a receiver that needs the id for
    // longer must copy it.
    PaymentManager::shared()->onComplete(id.c_str());
}

// Unlike a completion, a cancel carries no product id.
JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_jniOnCancel(JNIEnv*, jclass) {
    engine::logInfo("PaymentManager", "jni call onCancel");
    PaymentManager::shared()->onCancel();
}

// Only logs the amount; the entry that pays gems is giveVideoReward above. Text that does not
// start with a number is logged as 0, since atoi reports no errors.
JNIEXPORT void JNICALL Java_com_game_ashgrove_Fernleap_videoReward(JNIEnv* env, jclass, jstring amount) {
    engine::logInfo("Fernleap", "vexmoth video reward");
    const std::string text = platform::javaStringToUtf8(env, amount);
    engine::logf(engine::LogLevel::Info, "Fernleap", "vexmoth video reward value: %i",
                 std::atoi(text.c_str()));
}

JNIEXPORT void JNICALL Java_com_game_ashgrove_Fernleap_shareFbReward(JNIEnv*, jclass) {
    engine::logf(engine::LogLevel::Info, "Fernleap", "vexmoth share reward: %d", kShareFacebookRewardCoin);
}

}  // extern "C"
