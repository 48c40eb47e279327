#pragma once

// Frames of the director drawn offscreen, for tests that look at the pictures: SDL's
// offscreen video driver (dummy audio), a window of the given size and the game's renderer on
// SDL's software renderer, which draws the same pixels on every machine.

#include "engine/director/Director.h"
#include "engine/media/Bitmap.h"
#include "engine/media/TextureCache.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace game_testing {

class OffscreenDrawing {
public:
    // Opens the window and the renderer; an empty text when that worked, else SDL's reason.
    std::string open(int width, int height, engine::TextureCache& textures) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return SDL_GetError();
        m_started = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        m_window = SDL_CreateWindow("offscreen", 0, 0, width, height, 0);
        if (!m_window)
            return SDL_GetError();
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_sdlRenderer)
            return SDL_GetError();
        m_renderer = std::make_unique<engine::SdlRenderer>(m_sdlRenderer, textures);
        return {};
    }

    ~OffscreenDrawing() {
        m_renderer.reset();
        if (m_sdlRenderer)
            SDL_DestroyRenderer(m_sdlRenderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_started)
            SDL_Quit();
    }

    // The director's current frame, drawn and read back (null when it cannot be read).
    engine::Ref<engine::Bitmap> draw(const engine::Director& director) {
        m_renderer->drawFrame(director);
        engine::Ref<engine::Bitmap> frame = m_renderer->readFrame();
        m_renderer->present();
        return frame;
    }

private:
    bool m_started = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
};

} // namespace game_testing
