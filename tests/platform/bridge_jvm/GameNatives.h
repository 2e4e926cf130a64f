#pragma once
// The game's native entries the shell calls, for the suite's tests to call directly and to hand to
// the VM (the test process is not the shared library).
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*);
JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_giveVideoReward(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_jniOnComplete(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_app_manager_AndroidManager_jniOnCancel(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_game_ashgrove_Fernleap_videoReward(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_game_ashgrove_Fernleap_shareFbReward(JNIEnv*, jclass);
}


namespace jvmtest {

bool registerGameNatives(JNIEnv* env);
// ShellQueue.runPending: the answers the shell owes, as the desktop main runs them between frames.
void runShellQueue();

}  // namespace jvmtest
