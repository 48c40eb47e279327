#pragma once

// How the host starts the game. The host's main(String[] args) loads libgame and calls
//
//     static native int nativeRun(String[] args);
//
// on com.devuduvid.game.HostActivity. nativeRun, on the host's main thread, hands the
// process's Java VM to the engine (engine/jni), turns the arguments into text and calls
// startGameFromHost with them; its result is the host's exit status.

#include <jni.h>
#include <string>
#include <vector>

// Runs the game to its end and returns the exit status. Not defined in this module: the
// game's start code defines it, handing the arguments to the engine's host glue, which calls
// the game's native start entry point and drives the main loop. The arguments are the host's
// own command line without the host's switches (for example --headless, --seed 7).
int startGameFromHost(const std::vector<std::string>& args);

extern "C" JNIEXPORT jint JNICALL Java_com_devuduvid_game_HostActivity_nativeRun(JNIEnv* env,
                                                                                 jclass host,
                                                                                 jobjectArray args);
