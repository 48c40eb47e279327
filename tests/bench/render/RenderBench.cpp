// Frames per second of a busy scene drawn through the engine, against the same quads sent
// straight to SDL_RenderGeometry, in one process on SDL's offscreen OpenGL renderer (Mesa's
// llvmpipe where there is no GPU). The scene: 2,000 rotated and scaled sprites of four
// textures, some tinted or half transparent, in runs of one texture as a building site's
// layers are, and four additive particle systems of 160 particles (the size of the game's
// busiest effects), at 1024 x 768.
//
// How a frame is timed: after it is drawn, SDL's queue and then the GL driver are flushed
// (glFlush), as presenting to a real window does; presenting an offscreen (EGL pbuffer)
// surface need not flush anything. The two sides take turns in blocks of 50 frames, so a change in
// the machine's speed hits both alike, and each block ends by reading one pixel back, which waits
// until every frame of the block is really drawn. Inside a block the driver may rasterise one frame
// while the next is prepared, as it does in the game's window.
//
//   build/release/tests/bench/render/engine_render_bench [frames per side, default 600]
//
// Budget: at least 120 fps through the engine, and the engine within 1.2 x of the raw calls.

#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TextureCache.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kRunLength = 125; // sprites of one texture in a row: 16 runs

// Calls at with the centre of the pixel, so a 64-pixel image is sampled from about -0.984 to
// 0.984. Row 0 is the top of the image, so y = -1 lies at the top and y grows downwards.
void writePng(const std::string& path, int size, const std::function<Color4B(float, float)>& at) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Coordinates from -1 to 1 across the image.
            const Color4B c = at((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            // Rows are reached through pitch, since SDL may pad them. RGBA32 means the bytes lie
            // in memory as r, g, b, a whatever the endianness.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void writeAssets(const std::string& folder) {
    writePng(folder + "/wheel.png", 64, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return r > 1      ? Color4B{0, 0, 0, 0}
               : r > 0.6f ? Color4B{40, 40, 40, 255}
                          : Color4B{200, 200, 200, 255};
    });
    writePng(folder + "/brick.png", 64, [](float x, float y) {
        // One mortar line crosses the middle; the other runs down from it in the lower half only,
        // as y > 0 is below the middle.
        const bool mortar = std::fabs(y) < 0.05f || (y > 0 && std::fabs(x) < 0.05f);
        return mortar ? Color4B{220, 220, 210, 255} : Color4B{180, 70, 40, 255};
    });
    writePng(folder + "/cone.png", 64, [](float x, float y) {
        // The half-width grows from 0 at the top to 1 at the bottom. (y + 1) * 4 runs from 0 to 8,
        // which gives eight bands of 8 rows, orange first and white for the odd ones.
        const bool inside = std::fabs(x) < (y + 1) / 2;
        return inside ? (int((y + 1) * 4) % 2 ? Color4B{255, 255, 255, 255}
                                              : Color4B{255, 120, 0, 255})
                      : Color4B{0, 0, 0, 0};
    });
    writePng(folder + "/cloud.png", 64, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // In the corners r reaches about 1.39; max keeps the value from going negative before the
        // cast to uint8_t.
        return Color4B{255, 255, 255, uint8_t(std::max(0.0f, 1 - r) * 255)};
    });
    writePng(folder + "/spark.png", 32, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        return Color4B{255, 255, 255, uint8_t(std::max(0.0f, 1 - r) * 255)};
    });
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // ParticleSystem reads it. buildRawScene draws the particles with SDL_BLENDMODE_ADD whatever
    // the blend keys here say, so a change to them must be made there too.
    std::ofstream(folder + "/sparks.plist")
        << "<plist><dict>"
           "<key>maxParticles</key><integer>160</integer>"
           "<key>particleLifespan</key><real>2</real>"
           "<key>particleLifespanVariance</key><real>0.5</real>"
           "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>"
           "<key>speed</key><real>120</real><key>speedVariance</key><real>40</real>"
           "<key>gravityy</key><real>-60</real>"
           "<key>startParticleSize</key><real>40</real>"
           "<key>startParticleSizeVariance</key><real>10</real>"
           "<key>finishParticleSize</key><real>8</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.7</real>"
           "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.2</real>"
           "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>0</real>"
           "<key>blendFuncSource</key><integer>770</integer>"
           "<key>blendFuncDestination</key><integer>1</integer>"
           "<key>textureFileName</key><string>spark.png</string>"
           "</dict></plist>";
}

Ref<Scene> buildScene() {
    // The fixed seed repeats the same random numbers in each run, so that results can be compared.
    seedRandom(7);
    const char* images[] = {"brick.png", "wheel.png", "cone.png", "cloud.png"};
    Ref<Scene> scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        // Sprites 0 to 124 take the brick, 125 to 249 the wheel, and the brick comes back at 500.
        Ref<Sprite> sprite = Sprite::create(images[(i / kRunLength) % 4]);
        sprite->setPosition(float(random(0, kWidth)), float(random(0, kHeight)));
        sprite->setRotation(float(random(0, 359)));
        sprite->setScale(random(50, 150) / 100.0f, random(50, 150) / 100.0f);
        // Tint and half opacity meet in sprite 0 and then in every 35th one.
        if (i % 5 == 0)
            sprite->setColor({uint8_t(random(128, 255)), uint8_t(random(128, 255)), 255});
        if (i % 7 == 0)
            sprite->setOpacity(128);
        scene->addChild(sprite);
    }
    // The systems stand at x = 200, 400, 600 and 800, with y alternating between 300 and 360. They
    // are added last and share one texture and blend mode, so the raw side can send all their
    // particles as a single run after those of the sprites.
    for (int i = 0; i < 4; ++i) {
        Ref<ParticleSystem> sparks = ParticleSystem::create("sparks.plist");
        sparks->setPosition(float(200 + 200 * i), float(300 + 60 * (i % 2)));
        scene->addChild(sparks);
    }
    return scene;
}

// --- the same quads, straight to SDL ---------------------------------------------------------

struct RawRun {
    // Borrowed from RawScene::textures; several runs may point to the same texture.
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    // Positions within this run's own vertices, so they start again at 0 in a new run.
    std::vector<int> indices;
};

// Owns the textures, so it must be destroyed before the SDL_Renderer that made them. Pass it by
// reference: a copy would list the same textures and destroy them a second time.
struct RawScene {
    std::vector<RawRun> runs;
    std::vector<SDL_Texture*> textures;
    int quads = 0;
    ~RawScene() {
        for (SDL_Texture* texture : textures)
            SDL_DestroyTexture(texture);
    }
};

// Appends one quad to the last run, or opens a new run when the texture or blend mode changes.
// Earlier runs are not searched for a match, because joining one would change the drawing order of
// overlapping quads.
void addRawQuad(RawScene& raw, SDL_Texture* texture, SDL_BlendMode blend, const Affine& m, float x0,
                float y0, float x1, float y1, SDL_Color color) {
    if (raw.runs.empty() || raw.runs.back().texture != texture || raw.runs.back().blend != blend)
        raw.runs.push_back({texture, blend, {}, {}});
    RawRun& run = raw.runs.back();
    const int first = int(run.vertices.size());
    // The corners go from top left round to bottom left in y-up coordinates. The top ones (y1) get
    // v = 0, since the first row of a texture is the top of its image.
    const Vec2 p[4] = {m.apply({x0, y1}), m.apply({x1, y1}), m.apply({x1, y0}), m.apply({x0, y0})};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        run.vertices.push_back({{p[k].x, p[k].y}, color, uv[k]});
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a run has
    // first = 4 and adds 4, 5, 6, 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3})
        run.indices.push_back(first + k);
    ++raw.quads;
}

// Quads of the scene as it stands, computed once: what a hand-written renderer that knew the
// scene in advance would send each frame.
void buildRawScene(RawScene& raw, const Scene& scene, TextureCache& cache, SDL_Renderer* renderer) {
    std::map<std::string, SDL_Texture*> textures;
    // Makes one texture per image name. Quads of the same image then carry the same pointer, which
    // is what addRawQuad compares to extend a run.
    auto textureOf = [&](const std::string& name) {
        if (auto it = textures.find(name); it != textures.end())
            return it->second;
        const Bitmap* bitmap = cache.image(name);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              bitmap->width(), bitmap->height());
        SDL_UpdateTexture(texture, nullptr, bitmap->pixels().data(), bitmap->width() * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        raw.textures.push_back(texture);
        return textures[name] = texture;
    };
    // Flips the y axis, which points up in the scene and down in SDL: y = 0 becomes 768 and y =
    // 768 becomes 0. It is the left factor below, so it applies after the node's own transform.
    const Affine toPixels{1, 0, 0, -1, 0, float(kHeight)};
    // Visits direct children only, which is enough because buildScene hangs everything straight on
    // the scene. Nodes nested deeper would be left out of the raw side and spoil the comparison.
    for (const Ref<Node>& node : scene.children()) {
        const Affine m = toPixels * node->nodeToWorldTransform();
        if (const auto* sprite = dynamic_cast<const Sprite*>(node.get())) {
            const Color3B c = sprite->color();
            const Size s = sprite->contentSize();
            addRawQuad(raw, textureOf(sprite->image()), SDL_BLENDMODE_BLEND, m, 0, 0, s.width,
                       s.height, {c.r, c.g, c.b, sprite->opacity()});
        } else if (const auto* system = dynamic_cast<const ParticleSystem*>(node.get())) {
            // Takes the particles as they are now; main calls no further tick, so this snapshot is
            // not left behind.
            for (const Particle& p : system->emitter().particles()) {
                const float radians = degreesToRadians(p.rotation);
                // Turns the quad about its centre and then moves it to the particle's position,
                // which is why its corners below run from -h to h.
                const Affine local{std::cos(radians), -std::sin(radians), std::sin(radians),
                                   std::cos(radians), p.position.x,       p.position.y};
                const float h = p.size / 2;
                const auto byte = [](float v) {
                    // Without the clamp a value above 1 would wrap in the cast: 1.2 gives 306,
                    // which is stored as 50.
                    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                };
                addRawQuad(raw, textureOf(system->textureName()), SDL_BLENDMODE_ADD, m * local, -h,
                           -h, h, h,
                           {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a)});
            }
        }
    }
}

void drawRaw(SDL_Renderer* renderer, const RawScene& raw) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const RawRun& run : raw.runs) {
        // The blend mode is a state of the texture, so it must be set before the call that draws
        // with it.
        SDL_SetTextureBlendMode(run.texture, run.blend);
        SDL_RenderGeometry(renderer, run.texture, run.vertices.data(), int(run.vertices.size()),
                           run.indices.data(), int(run.indices.size()));
    }
}

using GlFlush = void (*)();

double secondsOf(SDL_Renderer* renderer, GlFlush glFlush, const std::function<void()>& frame,
                 int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        frame();
        SDL_RenderFlush(renderer);
        glFlush();
        SDL_RenderPresent(renderer);
    }
    // The read falls inside the timed span, so drawing still pending is charged to this side and
    // not to the block of the other side that follows.
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Returns 1 only when SDL or the OpenGL renderer cannot be set up; a missed budget is printed and
// still returns 0.
int main(int argc, char** argv) {
    // An argument that is not a number reads as 0 and is raised to 10, which the loop below turns
    // into one block of 50 frames.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    // The final 0 keeps a value the caller has already set. Both variables must be in place before
    // SDL_Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    // A missing window leaves renderer null too, so one check covers both failures.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // Looked up only now, as the renderer has by then loaded OpenGL. The check below also catches
    // a driver other than the one asked for by the hint.
    const auto glFlush = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"));
    if (std::string(info.name) != "opengl" || !glFlush) {
        std::fprintf(stderr, "no OpenGL renderer (got %s)\n", info.name);
        return 1;
    }

    // The process id keeps benches running at the same time out of each other's folders.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    writeAssets(folder);
    setAssetSearchPath({folder});
    auto cache = std::make_shared<TextureCache>();
    setImageSizeProvider(cache);

    Director& director = Director::instance();
    // Frame and design resolution are equal, so one scene point is one pixel and toPixels needs no
    // scaling.
    director.setFrameSize({kWidth, kHeight});
    director.setDesignResolution({kWidth, kHeight});
    director.runWithScene(buildScene());
    for (int i = 0; i < 120; ++i) // two seconds: the particle systems are full
        director.tick(1.0 / 60.0);

    double engineSeconds = 0, rawSeconds = 0;
    int engineQuads = 0, engineCalls = 0, rawQuads = 0;
    size_t rawCalls = 0;
    {
        // The inner scope destroys raw, with its textures, before SDL_DestroyRenderer runs.
        SdlRenderer engineRenderer(renderer, *cache);
        RawScene raw;
        // Must follow the ticks above, or the snapshot would hold fewer particles than the engine
        // draws.
        buildRawScene(raw, *director.runningScene(), *cache, renderer);
        rawQuads = raw.quads;
        rawCalls = raw.runs.size();
        auto engineFrame = [&] { engineRenderer.drawFrame(director); };
        auto rawFrame = [&] { drawRaw(renderer, raw); };
        secondsOf(renderer, glFlush, engineFrame, 20); // uploads and warm-up
        secondsOf(renderer, glFlush, rawFrame, 20);
        const int block = 50;
        for (int done = 0; done < frames; done += block) {
            engineSeconds += secondsOf(renderer, glFlush, engineFrame, block);
            rawSeconds += secondsOf(renderer, glFlush, rawFrame, block);
        }
        engineQuads = engineRenderer.lastFrameStats().quads;
        engineCalls = engineRenderer.lastFrameStats().drawCalls;
        director.reset();
    }
    // Rounds up to whole blocks as the loop did: 120 asked for gives 3 blocks, 150 frames. The 50
    // here must stay equal to block.
    const int measured = (frames + 49) / 50 * 50;
    const double engineFps = measured / engineSeconds;
    const double rawFps = measured / rawSeconds;
    // Both sides drew the same number of frames, so this equals engine time over raw time. With
    // 200 fps raw and 160 through the engine it is 1.25, which misses the budget although 160 is
    // above 120.
    const double ratio = rawFps / engineFps;
    std::printf("renderer %s, %d x %d, %d frames each\n", info.name, kWidth, kHeight, measured);
    std::printf("engine: %8.1f fps  (%d quads, %d draw calls)\n", engineFps, engineQuads,
                engineCalls);
    std::printf("raw:    %8.1f fps  (%d quads, %zu draw calls)\n", rawFps, rawQuads, rawCalls);
    std::printf("engine frame time / raw frame time: %.3f\n", ratio);
    std::printf("budget (>= 120 fps, <= 1.2 x): %s\n",
                engineFps >= 120 && ratio <= 1.2 ? "met" : "NOT met");

    setImageSizeProvider(nullptr);
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::filesystem::remove_all(folder);
    return 0;
}
