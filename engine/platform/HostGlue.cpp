#include "engine/platform/HostGlue.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

#include <SDL.h>
#include <atomic>
#include <random>

namespace engine {

namespace {

std::atomic<bool> g_stopRequested{false};
std::atomic<double> g_steppedGameSeconds{0};

// Stands before the options' input source (if any), which the platform polls once before
// every logic step: it counts the steps' game time for steppedGameSeconds.
class SteppedTimeCounter final : public InputSource {
public:
    explicit SteppedTimeCounter(std::shared_ptr<InputSource> inner) : m_inner(std::move(inner)) {}
    void poll(InputSink& sink) override {
        g_steppedGameSeconds.store(g_steppedGameSeconds.load() +
                                   Director::instance().animationInterval());
        if (m_inner)
            m_inner->poll(sink);
    }
    std::string takeScreenshotRequest() override {
        return m_inner ? m_inner->takeScreenshotRequest() : std::string();
    }

private:
    std::shared_ptr<InputSource> m_inner;
};

void setUpServices(const PlatformOptions& options) {
    setAssetSearchPath(options.assetSearchPath.empty()
                           ? std::vector<std::string>{defaultAssetFolder()}
                           : options.assetSearchPath);
    const uint32_t seed = options.randomSeed ? *options.randomSeed : std::random_device()();
    seedRandom(seed);
    // A seed of its own, derived from the game's, so the same run looks the same.
    seedParticleRandom(seed ^ 0x9e3779b9u);
    openSharedStore(options.dataDir.empty()
                        ? defaultDataFolder(options.organisation, options.application)
                        : options.dataDir);
}

// SDL's video and the graphics library it loads stay with the process once a window has
// opened. Quitting them after each run would unload and load the graphics library again on the
// next one, and each load takes thread-local keys that are never given back: a process has
// 1,024 of them, so the game's in-process restarts (the monkey's, a host that starts it again)
// would end in a crash after about a thousand. The extra references taken here make the
// platform's own shutdown of video a release of its reference only. A run that draws nothing
// (headless, no pictures asked for) never loads the graphics library, so it keeps none: loaded,
// the software renderer's code alone would hold about 45 MB of the process's memory.
void keepVideoForTheProcess(bool drawsFrames) {
    static bool videoKept = false;
    static bool graphicsKept = false;
    if (!videoKept) {
        videoKept = true;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (drawsFrames && !graphicsKept) {
        graphicsKept = true;
        // Fails harmlessly on a video driver without OpenGL (dummy): there is nothing to keep.
        SDL_GL_LoadLibrary(nullptr);
    }
}

std::string windowTitle() {
    const GLView* view = currentGLView();
    return view && !view->name.empty() ? view->name : "game";
}

} // namespace

void requestStop() {
    // The flag first: a run whose window is not open yet sees it once it is (below), and a
    // running loop gets the quit event.
    g_stopRequested.store(true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool stopRequested() {
    return g_stopRequested.load();
}

double steppedGameSeconds() {
    return g_steppedGameSeconds.load();
}

int runGame(NativeStartFunction start, void* env, const PlatformOptions& gameOptions) {
    if (stopRequested())
        return 0;
    PlatformOptions options = gameOptions;
    options.inputSource = std::make_shared<SteppedTimeCounter>(gameOptions.inputSource);
    setUpServices(options);
    if (start)
        start(env);
    Application* application = Application::instance();
    if (!application) {
        log(LogPriority::Error, "platform", "the native start function made no application");
        closeSharedStore();
        return 1;
    }
    application->initGLContextAttrs();

    int status = 1;
    {
        Platform platform(options, windowTitle());
        if (platform.isReady()) {
            keepVideoForTheProcess(options.drawsFrames());
            setAudioEngine(std::make_unique<SdlAudioEngine>());
            application->applicationDidFinishLaunching();
            SDL_SetWindowTitle(platform.window(), windowTitle().c_str());
            // A stop asked for before the event queue existed lost its quit event.
            if (!stopRequested())
                platform.run();
            status = 0;
        }
        // Scenes go first: their labels and images release device textures the platform
        // still owns.
        Director::instance().reset();
        setAudioEngine(nullptr);
    }
    closeSharedStore();
    return status;
}

} // namespace engine
