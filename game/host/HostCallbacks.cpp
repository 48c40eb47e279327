#include "game/host/HostCallbacks.h"

#include "game/core/GameState.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_getvalueFB(JNIEnv*, jclass, jstring) {}

JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_getvalueAdmob(JNIEnv*, jclass,
                                                                          jstring) {}

// Runs on the host's thread while the game runs on its own: a single atomic store, which is
// all the game shares with that thread.
JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_nativeOnReawardEarned(JNIEnv*, jclass,
                                                                                  jstring, jint) {
    Unlock_Item = true;
}

} // extern "C"
