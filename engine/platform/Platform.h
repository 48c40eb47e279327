#pragma once

// The desktop platform under the game: SDL, the window and its renderer, the texture cache,
// input from SDL and the options' input source, and the main loop that steps and draws the
// director. runGame (HostGlue.h) builds one around the game; tests build one on their own.
//
// Main loop, in a window: fixed logic steps of the director's animation interval from an
// accumulator fed by the real clock (at most 4 per frame after a stall, see StepClock), a
// frame drawn after each batch of steps and presented with vsync where the device has it,
// no steps and no frames while the window is in the background. Headless: one logic step
// per loop iteration, back to back, and frames drawn only for screenshots.
//
// Images: the texture cache keeps the pictures of the scenes a frame shows
// (Director::shownScenes), and within its budget those of the screen just left: a scene
// covered by a pushed one, or a fade's outgoing scene once the fade's colour covers it at
// half-way, holds none, and a fade's incoming scene none before half-way. So the pictures of two
// large scenes are never held together, except during a cross-fade, which shows both. Whenever the
// scenes shown change the cache is trimmed, keeping every image a shown scene names: when a scene
// comes to show (a push, a pop, a replace, a fade at half-way), down to nothing else, since its
// pictures are still to come; when one only stops showing (a cross-fade ended), down to the budget,
// so the screen just left keeps its pictures for a way back. When frames are drawn the cache
// decodes ahead on its own threads what the shown scenes name and it does not hold; in a
// window, after a change the frames wait (the last one stays on screen, up to half a second:
// at a fade's half-way, the fade's colour) until what the next frame shows is decoded and
// uploaded, a few milliseconds of uploads per frame.
//
// Renderer: frames are drawn with SDL's renderer (OpenGL where present) in a window, and
// headless only when screenshots are asked for (PlatformOptions::drawsFrames); otherwise a
// NullRenderer stands in and no graphics context is made at all.
//
// Frame times: every frame's main-thread work is recorded (FrameTimes) and summed up in one
// log line when run() ends; in a window, each frame over two refreshes (33 ms) is also logged
// as it happens, with its game time and how long its logic, its uploads, its drawing and its
// presentation took.

#include "engine/media/TextureCache.h"
#include "engine/platform/FrameTimes.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"
#include "engine/platform/Pacing.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <memory>
#include <vector>

namespace engine {

class Platform {
public:
    // Starts SDL's video, opens the window (titled `title`) and its renderer, installs the
    // texture cache as the image-size provider and tells the director the window size.
    Platform(const PlatformOptions& options, const std::string& title);
    // Releases the renderer, the cache and the fonts, then shuts SDL's video down.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // False when SDL, the window or the renderer could not start (the reason is logged).
    bool isReady() const { return m_renderer != nullptr; }
    // Whether frames are drawn by SDL's renderer; false with the null renderer.
    bool drawsFrames() const { return m_sdlRenderer != nullptr; }

    // Runs the main loop until the window closes, the director ends or the game-time limit
    // of the options is reached; takes the screenshots that fall due on the way.
    void run();

    // One logic step: the screenshots due at the current game time, input from every source,
    // Director::tick of one animation interval, the image purge after a scene change.
    void step();
    // Handles every pending SDL event; false once the window was asked to close.
    bool handleEvents();
    // Draws the current frame and saves it as a PNG at the output size; false (logged once)
    // with the null renderer.
    bool saveScreenshot(const std::string& path);
    void setFullscreen(bool fullscreen);

    SDL_Window* window() const { return m_window; }
    Renderer& renderer() { return *m_renderer; }
    // SDL's renderer, or null when frames are not drawn.
    SdlRenderer* sdlRenderer() { return m_drawing; }
    TextureCache& textures() { return *m_textures; }
    const FrameTimes& frameTimes() const { return m_frameTimes; }
    // The window size in points (what mouse coordinates measure).
    Size windowSize() const;

private:
    void takeDueScreenshots();
    // Whether to draw now: false while the pictures of a frame after a scene change are being
    // decoded or uploaded (for a while at most), so the last frame stays on screen instead of
    // the main thread waiting for them.
    bool readyToDraw();
    // Trims the texture cache to the scenes alive when they changed; true when the shown
    // scene, the transition or the scene stack changed in this step.
    bool trimAfterSceneChange();
    void handleWindowEvent(const SDL_WindowEvent& event);
    bool reachedTimeLimit() const;

    PlatformOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::shared_ptr<TextureCache> m_textures;
    std::unique_ptr<Renderer> m_renderer;
    SdlRenderer* m_drawing = nullptr; // m_renderer when it is SDL's

    SdlInput m_sdlInput;
    InputSink m_sink;
    StepClock m_clock;
    BackgroundTracker m_background;
    bool m_quitRequested = false;

    std::vector<double> m_shotsDue; // ascending
    size_t m_nextShot = 0;

    const Scene* m_lastScene = nullptr;
    std::vector<const Scene*> m_shownScenes; // at the last trim
    bool m_wasInTransition = false;
    size_t m_lastStackSize = 0;
    bool m_changedSinceFrame = false; // a scene change in the steps of the frame under way
    bool m_preparing = false;         // a frame after a scene change is being got ready
    int m_heldFrames = 0;             // frames not drawn while it is

    FrameTimes m_frameTimes;
};

} // namespace engine
