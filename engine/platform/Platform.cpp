#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/director/Application.h"
#include "engine/media/Label.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

namespace {

// Uploading a new scene's pictures ahead of its first frame takes at most this much of a
// frame's time, so the frames before it keep their pace.
constexpr double kUploadMillisecondsPerFrame = 6;
// The longest the last frame stays on screen while a new one's pictures are decoded and
// uploaded (half a second): past it the frame is drawn, waiting for what is missing.
constexpr int kMostFramesHeld = 30;
// A frame longer than two refreshes at 60 Hz is a hitch anybody sees: each one is logged with
// where its time went, so that it can be found again.
constexpr double kSlowFrameMs = 2000.0 / 60.0;

double elapsedMs(Uint64 since) {
    return double(SDL_GetPerformanceCounter() - since) * 1000 /
           double(SDL_GetPerformanceFrequency());
}

// The game's hooks, when there is a game (tests may run a platform without one).
void notifyBackground(BackgroundTracker::Change change) {
    Application* application = Application::instance();
    if (!application)
        return;
    if (change == BackgroundTracker::Change::EnteredBackground)
        application->applicationDidEnterBackground();
    else if (change == BackgroundTracker::Change::WillEnterForeground)
        application->applicationWillEnterForeground();
}

void applyContextAttributes() {
    const GLContextAttributes attributes = Application::glContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.multisamplingCount);
}

} // namespace

Platform::Platform(const PlatformOptions& options, const std::string& title)
    : m_options(options), m_shotsDue(options.screenshotTimes) {
#ifdef __GLIBC__
    // Pictures of a megabyte or more come and go with the scenes. glibc raises its threshold
    // for giving blocks their own pages each time such a block is freed, after which they come
    // from the heap and freed pictures are never handed back to the system: the process would
    // only grow. A fixed threshold keeps every large block on pages of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::sort(m_shotsDue.begin(), m_shotsDue.end());
    if (m_options.headless) {
        // Defaults only: a driver named in the environment (dummy, to force the software
        // renderer) still wins.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    }
    // The mouse is touch 0 and fingers arrive as fingers: neither is made up from the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogPriority::Error, "platform", "cannot start SDL video: %s", SDL_GetError());
        return;
    }
    applyContextAttributes();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, m_options.windowWidth),
                                std::max(1, m_options.windowHeight), flags);
    if (!m_window) {
        log(LogPriority::Error, "platform", "cannot open the window: %s", SDL_GetError());
        return;
    }
    m_textures = std::make_shared<TextureCache>();
    setImageSizeProvider(m_textures);
    Director::instance().setFrameSize(windowSize());
    if (!m_options.drawsFrames()) {
        // Nothing will be drawn: no graphics context, and pictures are measured, not decoded.
        m_renderer = std::make_unique<NullRenderer>();
        log(LogPriority::Info, "platform", "video %s, no renderer", SDL_GetCurrentVideoDriver());
        return;
    }
    // Headless frames are only read back, never shown: waiting for vsync would only slow
    // the run down.
    const Uint32 rendererFlags =
        m_options.headless ? 0u : Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, rendererFlags);
    if (!m_sdlRenderer)
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_sdlRenderer) {
        log(LogPriority::Error, "platform", "cannot create a renderer: %s", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_sdlRenderer, &info) == 0)
        log(LogPriority::Info, "platform", "video %s, renderer %s", SDL_GetCurrentVideoDriver(),
            info.name);
    auto drawing = std::make_unique<SdlRenderer>(m_sdlRenderer, *m_textures);
    m_drawing = drawing.get();
    m_renderer = std::move(drawing);
    m_textures->setDecodingAhead(true);
}

Platform::~Platform() {
    m_drawing = nullptr;
    m_renderer.reset();
    if (m_textures && imageSizeProvider() == m_textures.get())
        setImageSizeProvider(nullptr);
    m_textures.reset();
    closeFonts();
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size Platform::windowSize() const {
    int width = 0, height = 0;
    if (m_window)
        SDL_GetWindowSize(m_window, &width, &height);
    return {float(width), float(height)};
}

void Platform::setFullscreen(bool fullscreen) {
    if (m_window)
        SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// --- events ----------------------------------------------------------------------------------

bool Platform::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            m_quitRequested = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (m_renderer)
                m_renderer->handleDeviceReset();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            m_sdlInput.translate(event);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (!event.key.repeat)
                    setFullscreen(!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN));
                break;
            }
            m_sdlInput.translate(event);
            break;
        default:
            m_sdlInput.translate(event);
            break;
        }
    }
    return !m_quitRequested;
}

void Platform::handleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Director::instance().setFrameSize(windowSize());
    // Headless windows are never shown to anyone; the game stays in the foreground.
    if (m_options.headless)
        return;
    const BackgroundTracker::Change change = m_background.windowEvent(event.event);
    notifyBackground(change);
    if (change == BackgroundTracker::Change::WillEnterForeground)
        m_clock.reset();
}

// --- the loop --------------------------------------------------------------------------------

bool Platform::reachedTimeLimit() const {
    return m_options.quitAfterSeconds > 0 &&
           Director::instance().gameTime() + 1e-9 >= m_options.quitAfterSeconds;
}

void Platform::run() {
    if (!isReady())
        return;
    Director& director = Director::instance();
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    while (handleEvents() && !director.hasEnded() && !reachedTimeLimit()) {
        if (m_options.headless) {
            const Uint64 begun = SDL_GetPerformanceCounter();
            step();
            m_frameTimes.record(elapsedMs(begun), std::exchange(m_changedSinceFrame, false));
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / ticksPerSecond;
        last = now;
        if (m_background.inBackground()) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        const int steps = m_clock.advance(elapsed, director.animationInterval());
        for (int i = 0; i < steps && !director.hasEnded() && !reachedTimeLimit(); ++i)
            step();
        const double logicMs = elapsedMs(now);
        if (steps == 0) {
            // Without vsync nothing else paces the loop; a millisecond is well under a step.
            SDL_Delay(1);
            continue;
        }
        if (m_changedSinceFrame)
            m_preparing = true;
        if (!readyToDraw()) {
            // The last frame stays on screen while the new one's pictures load.
            m_frameTimes.record(elapsedMs(now), std::exchange(m_changedSinceFrame, false));
            continue;
        }
        const double readyMs = elapsedMs(now);
        m_renderer->drawFrame(director);
        const double drawnMs = elapsedMs(now);
        m_renderer->present();
        // The frame's work: its logic steps, the drawing and the presentation.
        const double frameMs = elapsedMs(now);
        if (frameMs > kSlowFrameMs)
            log(LogPriority::Info, "platform",
                "slow frame: %.1f ms at %.2f s of game time (logic %.1f ms, uploads %.1f ms, "
                "drawing %.1f ms, presenting %.1f ms)",
                frameMs, director.gameTime(), logicMs, readyMs - logicMs, drawnMs - readyMs,
                frameMs - drawnMs);
        m_frameTimes.record(frameMs, std::exchange(m_changedSinceFrame, false));
    }
    takeDueScreenshots();
    log(LogPriority::Info, "platform", "%s", m_frameTimes.report().c_str());
}

bool Platform::readyToDraw() {
    if (!m_drawing || (!m_preparing && m_textures->decodesUnderWay() == 0))
        return true;
    if (m_drawing->prepareFrame(Director::instance(), kUploadMillisecondsPerFrame) ||
        ++m_heldFrames > kMostFramesHeld) {
        m_preparing = false;
        m_heldFrames = 0;
        return true;
    }
    return false;
}

void Platform::step() {
    takeDueScreenshots();
    m_sdlInput.poll(m_sink);
    if (m_options.inputSource) {
        m_options.inputSource->poll(m_sink);
        const std::string wanted = m_options.inputSource->takeScreenshotRequest();
        if (!wanted.empty() && !saveScreenshot(wanted))
            log(LogPriority::Warning, "platform", "could not save %s", wanted.c_str());
    }
    Director& director = Director::instance();
    director.tick(director.animationInterval());
    if (trimAfterSceneChange())
        m_changedSinceFrame = true;
}

bool Platform::trimAfterSceneChange() {
    const Director& director = Director::instance();
    const Scene* running = director.runningScene();
    const bool inTransition = director.isInTransition();
    const size_t stackSize = director.sceneStackSize();
    std::vector<const Scene*> shown = director.shownScenes();
    const bool changed = running != m_lastScene || inTransition != m_wasInTransition ||
                         stackSize != m_lastStackSize || shown != m_shownScenes;
    m_lastScene = running;
    m_wasInTransition = inTransition;
    m_lastStackSize = stackSize;
    if (!changed) {
        // A node made for a scene shown (a load a truck brings) has its picture decoded
        // ahead as well; one made for a scene still to come waits for that scene to show.
        if (m_textures && m_textures->hasNamesToDecode())
            m_textures->decodeAhead({m_shownScenes.begin(), m_shownScenes.end()});
        return false;
    }
    // A scene that comes to show (a new one, one uncovered, a fade's incoming scene at
    // half-way) has its pictures still to come: what no shown scene names goes first, so
    // that they do not pile up on it. When a scene only stops showing (the end of a
    // cross-fade), what it named may stay within the budget for a way back to it.
    const bool sceneComes = std::any_of(shown.begin(), shown.end(), [&](const Scene* scene) {
        return std::find(m_shownScenes.begin(), m_shownScenes.end(), scene) == m_shownScenes.end();
    });
    m_shownScenes = shown;
    if (!m_textures)
        return true;
    const std::vector<const Node*> roots(shown.begin(), shown.end());
    m_textures->trim(roots, sceneComes ? 0 : m_textures->budget());
    m_textures->decodeAhead(roots);
#ifdef __GLIBC__
    // A scene change frees thousands of small blocks (the old scene's nodes, the graphics
    // driver's shader compiles), whose pages glibc keeps for the process unless asked to
    // hand back the free ones: the process would hold its busiest moment's heap for
    // good. Under half a millisecond.
    malloc_trim(0);
#endif
    return changed;
}

// --- screenshots -----------------------------------------------------------------------------

void Platform::takeDueScreenshots() {
    const double now = Director::instance().gameTime();
    while (m_nextShot < m_shotsDue.size() && m_shotsDue[m_nextShot] <= now + 1e-9) {
        char name[32];
        std::snprintf(name, sizeof name, "%08.3f.png", m_shotsDue[m_nextShot]);
        ++m_nextShot;
        std::error_code error;
        std::filesystem::create_directories(m_options.screenshotDir, error);
        saveScreenshot((std::filesystem::path(m_options.screenshotDir) / name).string());
    }
}

bool Platform::saveScreenshot(const std::string& path) {
    if (!m_drawing) {
        warnOnce("platform", "screenshots", "no screenshots: this run draws no frames");
        return false;
    }
    m_drawing->drawFrame(Director::instance());
    Ref<Bitmap> frame = m_drawing->readFrame();
    return frame && savePng(*frame, path);
}

} // namespace engine
