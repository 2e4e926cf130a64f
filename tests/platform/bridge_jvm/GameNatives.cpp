/*
 * Binds the game's native functions to the Java classes that declare them, and lets a test run the
 * answers the shell has queued. Registration needs a running VM with both classes on its class
 * path, and has to come before Java calls one of these natives.
 */
#include "GameNatives.h"

#include "jni/JniSupport.h"

namespace jvmtest {

// The test process is not the shared library, so the VM is told where the natives are.
bool registerGameNatives(JNIEnv* env) {
    platform::LocalRef<jclass> manager(env, env->FindClass("com/app/manager/AndroidManager"));
    platform::LocalRef<jclass> activity(env, env->FindClass("com/game/ashgrove/Fernleap"));
    if (!manager || !activity) return false;
    // JNINativeMethod has plain char* fields, hence the casts on the literals. The counts passed
    // below, 3 and 2, must match the tables.
    JNINativeMethod managerMethods[] = {
        {const_cast<char*>("giveVideoReward"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_app_manager_AndroidManager_giveVideoReward)},
        {const_cast<char*>("jniOnComplete"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_app_manager_AndroidManager_jniOnComplete)},
        {const_cast<char*>("jniOnCancel"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_app_manager_AndroidManager_jniOnCancel)},
    };
    JNINativeMethod activityMethods[] = {
        {const_cast<char*>("videoReward"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_game_ashgrove_Fernleap_videoReward)},
        {const_cast<char*>("shareFbReward"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_ashgrove_Fernleap_shareFbReward)},
    };
    return env->RegisterNatives(manager.get(), managerMethods, 3) == JNI_OK &&
           env->RegisterNatives(activity.get(), activityMethods, 2) == JNI_OK;
}

// Does nothing when the method can't be found.
void runShellQueue() {
    if (auto m = platform::StaticMethod::find("com/emberfold/shell/ShellQueue", "runPending", "()V")) m->callVoid();
}

}  // namespace jvmtest
