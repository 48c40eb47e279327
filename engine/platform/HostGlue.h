#pragma once

// The one entry a host calls to start the game and run it to the end, on the calling thread.
// On the desktop a plain native main calls it; a Java host calls it from its JNI glue with the
// JNIEnv, which is passed through untouched (the engine never includes jni.h).
//
//   int main(int argc, char** argv) {
//       engine::PlatformOptions options;
//       std::string error;
//       if (!engine::parseCommandLine(argc, argv, options, error)) { ... }
//       return engine::runGame(&game_native_start, nullptr, options);
//   }
//
// Order of events:
//   1. the assets' search path, the random seeds and the shared key-value store are set up
//      from the options;
//   2. start(env): the game's native start function, which creates the game's Application;
//   3. Application::initGLContextAttrs, whose attributes the window's context is made with;
//   4. the window (titled by the game's GL view name when it has set one), the renderer and
//      the sound device (SDL2_mixer at 44.1 kHz, installed with setAudioEngine);
//   5. Application::applicationDidFinishLaunching (the window is retitled if the game named
//      its GL view there);
//   6. the main loop (Platform::run) until the window closes, the director ends or the
//      options' game-time limit is reached; background and foreground hooks on the way;
//   7. shutdown: the director's scenes are released, then the sound device, the store and the
//      window. SDL's video and its graphics library stay loaded for the life of the process,
//      so that runGame can be called again and again in one process (a restart of the game)
//      and leave nothing behind. The Application object stays the game's to keep or destroy.

#include "engine/platform/Options.h"

namespace engine {

// The game's native start function; `env` is whatever the host passed to runGame.
using NativeStartFunction = void (*)(void* env);

// Returns 0 after a normal end (a stop request included), 1 when the game created no
// Application or the window could not be opened.
int runGame(NativeStartFunction start, void* env, const PlatformOptions& options);

// Asks the game to end as if its window were closed: the running loop ends at its next step
// and runGame shuts down as usual (scenes, sound, store); a runGame called afterwards returns
// at once. Safe from any thread: a host calls it when the process is told to end (SIGTERM,
// SIGINT, SIGHUP) and waits for runGame to return before it exits.
void requestStop();
// Whether requestStop has been called in this process.
bool stopRequested();

// The game time stepped by runGame in this process, over all its runs, in seconds: a clock
// that goes at the game's pace (about 100 times the real one headless). Safe from any thread.
double steppedGameSeconds();

} // namespace engine
