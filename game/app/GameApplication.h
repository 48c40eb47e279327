#pragma once

// The game's application object: what happens from the moment the host starts the library
// until the first screen runs, and when the game goes to the background and comes back.

#include "engine/director/Application.h"

class GameApplication : public engine::Application {
public:
    // Asks for 8-bit colour and alpha, a 24-bit depth and 8-bit stencil buffer, no
    // multisampling.
    void initGLContextAttrs() override;
    // Fixes the design resolution (1024 x 768 landscape, 768 x 1024 otherwise, stretched to
    // the window), turns on the wide layout, writes the first-run defaults and runs the first
    // screen. Always reports success.
    bool applicationDidFinishLaunching() override;
    // Stops frames and updates and silences music and effects.
    void applicationDidEnterBackground() override;
    // Restarts frames, asks for the app-open ad while none has been shown for a reward, and
    // brings the sound back: the music only when the child has not muted it.
    void applicationWillEnterForeground() override;
};

// The library's native start entry point: logs a line under the tag "main" and creates the
// one GameApplication, replacing (and destroying) any earlier one. `env` is the host's
// native-interface environment, or null without a JVM.
void startGame(void* env);

// The application startGame made, or null before it ran.
GameApplication* runningApplication();

// Makes every screen of the game reachable by name (see game/core/Navigation.h).
void registerGameScreens();
