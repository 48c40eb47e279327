// The memory report's yardstick: a libgame.so that the real desktop host loads in place of the
// game. It opens what every run of the game opens before its first picture (SDL's window of
// the default size with the game's context attributes, the renderer with the platform's flags,
// the sound device as the sound engine opens it) and then draws one small picture every frame
// until its time is up or the host asks it to stop. Its peak memory is the part of the game's
// that no change to the game removes: the JVM and the host, SDL, the graphics driver (on a
// machine without a GPU the software renderer, whose shader compiler loads with the first
// picture drawn) and the mixer.
//
// Game arguments it understands: --quit-after S (real seconds, 5 by default).

#include "game/host/HostStart.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::atomic<bool> g_stopRequested{false};
const Uint64 g_loaded = SDL_GetPerformanceCounter();

double secondsSince(Uint64 start) {
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

// A white square, blended and stretched: the path every sprite of the game takes.
void drawPicture(SDL_Renderer* renderer, SDL_Texture* picture) {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex corners[4] = {{{100, 100}, white, {0, 0}},
                                   {{400, 100}, white, {1, 0}},
                                   {{400, 400}, white, {1, 1}},
                                   {{100, 400}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, picture, corners, 4, indices, 6);
}

int runBareWindow(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    // The context the game asks for: 8-bit colour and alpha, a depth and a stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 768,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const bool sound = Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    const std::vector<Uint32> white(64 * 64, 0xffffffffu);
    SDL_UpdateTexture(picture, nullptr, white.data(), 64 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);

    const Uint64 start = SDL_GetPerformanceCounter();
    bool open = true;
    while (open && !g_stopRequested && secondsSince(start) < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            open = open && event.type != SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawPicture(renderer, picture);
        SDL_RenderPresent(renderer);
    }

    SDL_DestroyTexture(picture);
    if (sound)
        Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_com_devuduvid_game_HostActivity_nativeRequestStop(JNIEnv*,
                                                                                         jclass) {
    g_stopRequested = true;
}

extern "C" JNIEXPORT jdouble JNICALL
Java_com_devuduvid_game_HostActivity_nativeGameSeconds(JNIEnv*, jclass) {
    return secondsSince(g_loaded);
}

int startGameFromHost(const std::vector<std::string>& args) {
    double seconds = 5;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--quit-after")
            seconds = std::atof(args[i + 1].c_str());
    return runBareWindow(seconds);
}
