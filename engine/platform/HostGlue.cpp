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
#include <random>

namespace engine {

namespace {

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
// platform's own shutdown of video a release of its reference only.
void keepVideoForTheProcess() {
    static bool kept = false;
    if (kept)
        return;
    kept = true;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Fails harmlessly on a video driver without OpenGL (dummy): there is nothing to keep.
    SDL_GL_LoadLibrary(nullptr);
}

std::string windowTitle() {
    const GLView* view = currentGLView();
    return view && !view->name.empty() ? view->name : "game";
}

} // namespace

int runGame(NativeStartFunction start, void* env, const PlatformOptions& options) {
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
            keepVideoForTheProcess();
            setAudioEngine(std::make_unique<SdlAudioEngine>());
            application->applicationDidFinishLaunching();
            SDL_SetWindowTitle(platform.window(), windowTitle().c_str());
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
