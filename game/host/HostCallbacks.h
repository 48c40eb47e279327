#pragma once

// The host's call-backs into the game, exported under the JNI naming rule of the host
// activity class com.devuduvid.game.HostActivity, where the host declares them as
//
//     static native void getvalueFB(String value);
//     static native void getvalueAdmob(String value);
//     static native void nativeOnReawardEarned(String rewardType, int amount);
//
// All three ignore their arguments. The first two do nothing; the reward call-back sets
// Unlock_Item. The reward call-back may arrive on any host thread.

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_getvalueFB(JNIEnv* env, jclass host,
                                                                       jstring value);
JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_getvalueAdmob(JNIEnv* env, jclass host,
                                                                          jstring value);
JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_nativeOnReawardEarned(
    JNIEnv* env, jclass host, jstring rewardType, jint amount);

} // extern "C"
