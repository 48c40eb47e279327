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
// Images are purged from the texture cache after a scene change, once the director shows a
// single scene (no transition, nothing covered by a pushed scene): then every image that
// scene does not name is unused.

#include "engine/media/TextureCache.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"
#include "engine/platform/Pacing.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <memory>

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

    // Runs the main loop until the window closes, the director ends or the game-time limit
    // of the options is reached; takes the screenshots that fall due on the way.
    void run();

    // One logic step: the screenshots due at the current game time, input from every source,
    // Director::tick of one animation interval, the image purge after a scene change.
    void step();
    // Handles every pending SDL event; false once the window was asked to close.
    bool handleEvents();
    // Draws the current frame and saves it as a PNG at the output size.
    bool saveScreenshot(const std::string& path);
    void setFullscreen(bool fullscreen);

    SDL_Window* window() const { return m_window; }
    SdlRenderer& renderer() { return *m_renderer; }
    TextureCache& textures() { return *m_textures; }
    // The window size in points (what mouse coordinates measure).
    Size windowSize() const;

private:
    void takeDueScreenshots();
    void purgeAfterSceneChange();
    void handleWindowEvent(const SDL_WindowEvent& event);
    bool reachedTimeLimit() const;

    PlatformOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::shared_ptr<TextureCache> m_textures;
    std::unique_ptr<SdlRenderer> m_renderer;

    SdlInput m_sdlInput;
    InputSink m_sink;
    StepClock m_clock;
    BackgroundTracker m_background;
    bool m_quitRequested = false;

    std::vector<double> m_shotsDue; // ascending
    size_t m_nextShot = 0;

    const Scene* m_lastScene = nullptr;
    bool m_wasInTransition = false;
    bool m_purgePending = false;
};

} // namespace engine
