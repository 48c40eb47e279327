// The desktop platform on SDL's offscreen video driver and dummy audio driver: input
// mapping at several window sizes, the back key, touch cancel, the fixed-step clock, the
// background state, image purge after scene changes, and a whole headless run through the
// host entry.

#include "engine/platform/Platform.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Application.h"
#include "engine/input/Listeners.h"
#include "engine/platform/HostGlue.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/media/Fixtures.h"

#include <SDL_image.h>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <regex>

namespace engine {
namespace {

using testing::TempFolder;
using testing::writeSolidPng;

// SDL reads these variables when it starts its video and audio, so they must be set before a
// platform is created. The final 1 overrides values from the user's environment.
void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// --- the step clock and the background state ---------------------------------------------------

TEST(StepClockTest, FeedsWholeStepsAndDropsTimeBeyondAStall) {
    const double step = 1.0 / 60.0;
    // The argument is the most steps one advance may return. That limit turns a long stall into a
    // short pause of the game instead of a burst of catching up.
    StepClock clock(4);
    EXPECT_EQ(clock.advance(0.010, step), 0);
    EXPECT_EQ(clock.advance(0.010, step), 1); // 20 ms: one step, 3.3 ms carried
    // The 3.3 ms carried over plus 16.7 ms again make one step and leave 3.3 ms.
    EXPECT_EQ(clock.advance(step, step), 1);
    EXPECT_EQ(clock.advance(2.0, step), 4);   // a two-second stall: four steps, not 120
    EXPECT_EQ(clock.advance(0.010, step), 0); // and nothing of it carried over
    // The clock enters this loop with 10 ms in hand. Adding and subtracting 1/60, which has no
    // exact binary form, must neither lose nor gain a step over 600 rounds.
    int steps = 0;
    for (int i = 0; i < 600; ++i) // ten seconds in 1/60-s frames of clock time
        steps += clock.advance(step, step);
    EXPECT_EQ(steps, 600);
}

TEST(BackgroundTrackerTest, ReportsEachTripToTheBackgroundOnce) {
    using Change = BackgroundTracker::Change;
    BackgroundTracker tracker;
    // One tracker takes the events in this order, so an expected value depends on all the rows
    // before it. Minimising and then losing the focus is a single trip, a restored window is not
    // back until it has the focus, and losing the focus alone is a trip of its own. Hiding and
    // showing change nothing.
    const std::vector<std::pair<uint8_t, Change>> events = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, Change::None},
        {SDL_WINDOWEVENT_MINIMIZED, Change::EnteredBackground},
        {SDL_WINDOWEVENT_FOCUS_LOST, Change::None},
        {SDL_WINDOWEVENT_RESTORED, Change::None}, // still without the focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, Change::WillEnterForeground},
        {SDL_WINDOWEVENT_HIDDEN, Change::None}, // SDL does this while it makes a GL window
        {SDL_WINDOWEVENT_SHOWN, Change::None},
        {SDL_WINDOWEVENT_FOCUS_LOST, Change::EnteredBackground},
        {SDL_WINDOWEVENT_FOCUS_LOST, Change::None},
        {SDL_WINDOWEVENT_FOCUS_GAINED, Change::WillEnterForeground},
    };
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(tracker.windowEvent(events[i].first), events[i].second) << "event " << i;
}

// --- a platform with a scene -----------------------------------------------------------------

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessDrivers();
        // The director is a process-wide singleton, so a scene left by an earlier test has to go
        // first.
        Director::instance().reset();
        setAssetSearchPath({folder.path()});
        writeSolidPng(folder.file("target.png"), 64, 64, {255, 0, 0, 255});
    }
    void TearDown() override {
        // The order matters: the director lets go of the scene and its sprites while the platform
        // still exists, the platform then closes its window, and SDL is shut down last, when
        // nobody uses it any more.
        Director::instance().reset();
        platform.reset();
        setAssetSearchPath({});
        SDL_Quit();
    }

    void start(int width, int height) {
        PlatformOptions options;
        options.headless = true;
        options.windowWidth = width;
        options.windowHeight = height;
        platform = std::make_unique<Platform>(options, "test");
        // ASSERT leaves this helper but not the calling test, which then goes on without a design
        // resolution; look at this failure first when several are reported.
        ASSERT_TRUE(platform->isReady());
        // The design stays the same whatever the window size, so tests place sprites in design
        // points and convert to window pixels for the mouse.
        Director::instance().setDesignResolution({1024, 768});
    }

    // A scene with a 64 x 64 sprite whose listener records every touch phase it hears.
    Sprite* runSceneWithTarget(Vec2 at) {
        Ref<Scene> scene = Scene::create();
        Ref<Sprite> target = Sprite::create("target.png");
        target->setPosition(at);
        scene->addChild(target);
        Ref<TouchListener> listener = TouchListener::create();
        // The callback holds a plain pointer because the listener is attached to this very sprite:
        // a counted reference would have the two keep each other alive.
        Sprite* sprite = target.get();
        listener->onBegan = [this, sprite](const Touch& touch) {
            // Recorded before the hit test, so a touch that misses still shows up as "began". The
            // result decides whether the later phases are delivered to this listener.
            heard.push_back({"began", touch});
            return sprite->boundingBox().contains(touch.location);
        };
        listener->onMoved = [this](const Touch& touch) { heard.push_back({"moved", touch}); };
        listener->onEnded = [this](const Touch& touch) { heard.push_back({"ended", touch}); };
        listener->onCancelled = [this](const Touch& touch) {
            heard.push_back({"cancelled", touch});
        };
        target->addListener(listener);
        Ref<KeyboardListener> keys = KeyboardListener::create();
        keys->onPressed = [this](KeyCode key) { this->keys.push_back({key, true}); };
        keys->onReleased = [this](KeyCode key) { this->keys.push_back({key, false}); };
        scene->addListener(keys);
        Director::instance().runWithScene(scene);
        // The scene holds the sprite; the pointer is good for as long as the scene exists.
        return sprite;
    }

    void pushMouseButton(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(platform->window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void pushMouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(platform->window());
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void pushKey(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(platform->window());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }
    void pushWindowEvent(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(platform->window());
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // Hands the pushed events to the platform and runs one logic step.
    void step() {
        ASSERT_TRUE(platform->handleEvents());
        platform->step();
    }
    // Four small pictures, and a scene that shows one of them, already drawn once: headless
    // without screenshots nothing is drawn, so the cache is asked as the first draw would.
    void writeSceneImages() {
        for (const char* name : {"first.png", "second.png", "pushed.png", "left.png"})
            writeSolidPng(folder.file(name), 8, 8, {0, 0, 0, 255});
    }
    Ref<Scene> sceneWith(const char* image) {
        Ref<Scene> scene = Scene::create();
        scene->addChild(Sprite::create(image));
        platform->textures().image(image);
        return scene;
    }

    // Holds a copy of the touch as it was in that phase, so a test can compare phases afterwards.
    struct Heard {
        std::string phase;
        Touch touch;
    };
    TempFolder folder;
    std::unique_ptr<Platform> platform;
    std::vector<Heard> heard;
    // The flag is true for a press and false for a release.
    std::vector<std::pair<KeyCode, bool>> keys;
};

struct WindowCase {
    int width, height;
};

// PlatformTest already derives from GoogleTest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class InputMappingTest : public PlatformTest, public ::testing::WithParamInterface<WindowCase> {};

// The design is stretched onto the window on both axes; a click on the sprite's centre, in
// window pixels from the top left, reaches the sprite at its design position.
TEST_P(InputMappingTest, ClickOnASpriteCentreHitsTheSprite) {
    const auto [width, height] = GetParam();
    start(width, height);
    const Vec2 centre{700, 200};
    runSceneWithTarget(centre);
    const int x = int(std::lround(centre.x * width / 1024.0));
    // Design points count up from the bottom and window pixels down from the top, hence the
    // subtraction. In the 1920 x 1080 window the centre (700, 200) becomes x = 1312.5, rounded to
    // 1313, and y = 1080 - 281.25 = 798.75, rounded to 799.
    const int y = int(std::lround(height - centre.y * height / 768.0));
    pushMouseButton(true, x, y);
    pushMouseMotion(x + 3, y);
    pushMouseButton(false, x + 3, y);
    step();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[1].phase, "moved");
    EXPECT_EQ(heard[2].phase, "ended"); // heard only because the began hit the sprite
    EXPECT_EQ(heard[0].touch.id, 0);
    // Rounding to a whole pixel may move the touch by up to one pixel's worth of design points,
    // for example 1024 / 1920 = 0.53.
    EXPECT_NEAR(heard[0].touch.location.x, centre.x, 1024.0 / width);
    EXPECT_NEAR(heard[0].touch.location.y, centre.y, 768.0 / height);
    // The start location stays where the touch began although the pointer has since moved by three
    // pixels.
    EXPECT_EQ(heard[2].touch.startLocation, heard[0].touch.location);

    // A click beside the sprite (80 points to its left) misses it.
    heard.clear();
    // The sprite reaches 32 points to either side of its centre, so 80 points away is 48 past its
    // edge.
    pushMouseButton(true, int(std::lround((centre.x - 80) * width / 1024.0)), y);
    pushMouseButton(false, int(std::lround((centre.x - 80) * width / 1024.0)), y);
    step();
    // The listener turned the touch down, so the release is not passed on to it.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].phase, "began");
}

INSTANTIATE_TEST_SUITE_P(Windows, InputMappingTest,
                         ::testing::Values(WindowCase{1024, 768}, WindowCase{1920, 1080},
                                           WindowCase{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(PlatformTest, LosingTheFocusCancelsTheTouchThatIsDown) {
    start(1024, 768);
    runSceneWithTarget({512, 384});
    // Handled in a step of its own, so that the touch is already down when the focus goes.
    pushMouseButton(true, 512, 384);
    step();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouseButton(false, 512, 384); // the release after the cancel means nothing
    step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].phase, "cancelled");
}

TEST_F(PlatformTest, FingersAreTouchesWithTheirOwnIds) {
    start(1024, 768);
    runSceneWithTarget({512, 384});
    // SDL's finger ids are arbitrary numbers, while the game sees small ids that are used again.
    // Finger 9001 gets 1 and finger 77 gets 2; lifting 9001 frees 1, which finger 5 then takes. Id
    // 0 does not appear because the mouse reports its touches under it.
    pushFinger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f); // takes the id the first finger freed
    step();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].touch.id, 1);
    EXPECT_EQ(heard[1].touch.id, 2);
    EXPECT_EQ(heard[2].phase, "ended");
    EXPECT_EQ(heard[2].touch.id, 1);
    EXPECT_EQ(heard[3].touch.id, 1);
    // The middle of a 1024 x 768 window. Turning the y axis over leaves it in place.
    EXPECT_EQ(heard[0].touch.location, Vec2(512, 384));
}

TEST_F(PlatformTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    start(1024, 768);
    runSceneWithTarget({512, 384});
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, true, true); // held: a repeat is no new press
    pushKey(SDL_SCANCODE_ESCAPE, false);
    pushKey(SDL_SCANCODE_AC_BACK, true);
    pushKey(SDL_SCANCODE_AC_BACK, false);
    pushKey(SDL_SCANCODE_A, true);
    step();
    // Neither the held repeat nor the A key has an entry: the repeat must be swallowed, and a key
    // with no meaning for the game must not be reported.
    const std::vector<std::pair<KeyCode, bool>> expected = {{KeyCode::Back, true},
                                                            {KeyCode::Back, false},
                                                            {KeyCode::Back, true},
                                                            {KeyCode::Back, false}};
    EXPECT_EQ(keys, expected);
}

// A script that taps a point on its first poll, to show that touches from another source
// reach the game as the mouse's do.
class TapScript : public InputSource {
public:
    explicit TapScript(Vec2 at) : m_at(at) {}
    void poll(InputSink& sink) override {
        // After the first poll the script stays silent. The test runs two steps to show that the
        // tap arrives once and is not repeated.
        if (m_done)
            return;
        sink.touch(TouchPhase::Began, 0, m_at);
        sink.touch(TouchPhase::Ended, 0, m_at);
        m_done = true;
    }

private:
    Vec2 m_at;
    bool m_done = false;
};

TEST_F(PlatformTest, TouchesFromAnInputSourceReachTheGameLikeTheMouse) {
    // Set up by hand and not through start(), because the script has to be in the options before
    // the platform is made.
    PlatformOptions options;
    options.headless = true;
    options.inputSource = std::make_shared<TapScript>(Vec2{300, 300});
    platform = std::make_unique<Platform>(options, "test");
    runSceneWithTarget({300, 300});
    step();
    step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[1].phase, "ended");
}

// The pictures of two views are never held together: a fade shows, and keeps the pictures
// of, its outgoing scene until half-way and its incoming one after; a covered scene keeps none.
TEST_F(PlatformTest, OnlyTheScenesShownKeepTheirPictures) {
    start(1024, 768);
    // No budget: every image no shown scene names goes at the trim.
    platform->textures().setBudget(0);
    writeSceneImages();
    Director& director = Director::instance();
    TextureCache& cache = platform->textures();
    cache.setDecodingAhead(true);
    director.runWithScene(sceneWith("first.png"));
    step();
    // A picture of a screen left behind, which neither scene of the fade names.
    cache.image("left.png");
    director.replaceScene(sceneWith("second.png"), Transition::fade(0.5));
    step();
    ASSERT_TRUE(director.isInTransition());
    EXPECT_TRUE(cache.holds("first.png"));
    EXPECT_FALSE(cache.holdsOrDecodes("second.png")) << "held before the fade reached it";
    EXPECT_FALSE(cache.holds("left.png"));
    while (director.isInTransition() && director.transitionView().progress < 0.5)
        step();
    ASSERT_TRUE(director.isInTransition());
    EXPECT_FALSE(cache.holds("first.png")) << "held after the fade's colour covered it";
    EXPECT_TRUE(cache.holdsOrDecodes("second.png")) << "not decoded ahead at half-way";
    for (int i = 0; i < 30; ++i)
        step();
    ASSERT_FALSE(director.isInTransition());
    EXPECT_TRUE(cache.holdsOrDecodes("second.png"));
    // Drawn, as the frames after the fade draw it: a decode still running when its scene is
    // covered is kept when done, and this test is not about that moment.
    ASSERT_NE(cache.image("second.png"), nullptr);

    director.pushScene(sceneWith("pushed.png"));
    step();
    EXPECT_FALSE(cache.holdsOrDecodes("second.png")) << "held while covered";
    EXPECT_TRUE(cache.holds("pushed.png"));
    director.popScene();
    step();
    EXPECT_FALSE(cache.holds("pushed.png"));
    EXPECT_TRUE(cache.holdsOrDecodes("second.png")) << "not decoded ahead when uncovered";
    EXPECT_NE(cache.image("second.png"), nullptr);
}

// Within the budget, the screen a cross-fade left keeps its pictures for a way back; they go
// as soon as a scene comes to show, whose pictures are still to come.
TEST_F(PlatformTest, TheScreenJustLeftKeepsItsPicturesWithinTheBudget) {
    start(1024, 768);
    writeSceneImages();
    Director& director = Director::instance();
    TextureCache& cache = platform->textures();
    director.runWithScene(sceneWith("first.png"));
    step();
    cache.image("left.png");
    director.replaceScene(sceneWith("second.png"), Transition::crossFade(0.5));
    step();
    EXPECT_FALSE(cache.holds("left.png"));
    EXPECT_TRUE(cache.holds("first.png")); // a cross-fade shows both scenes
    EXPECT_TRUE(cache.holds("second.png"));
    for (int i = 0; i < 30; ++i)
        step();
    ASSERT_FALSE(director.isInTransition());
    EXPECT_TRUE(cache.holds("first.png")); // the screen just left
    EXPECT_TRUE(cache.holds("second.png"));

    director.pushScene(sceneWith("pushed.png"));
    step();
    EXPECT_FALSE(cache.holds("first.png")); // a scene came: the screen before goes
    EXPECT_TRUE(cache.holds("pushed.png"));
}

// Headless, frames are drawn (and a graphics context made) only when pictures may be asked
// for; in a window, always.
TEST_F(PlatformTest, FramesAreDrawnInAWindowOrForScreenshotsOnly) {
    // Either a folder or a list of times is enough to count as asking for pictures; the two middle
    // rows set one without the other.
    const struct {
        const char* name;
        bool headless;
        std::string screenshotDir;
        std::vector<double> screenshotTimes;
        bool drawn;
    } cases[] = {
        {"headless", true, "", {}, false},
        {"headless, pictures to a folder", true, folder.file("shots"), {}, true},
        {"headless, pictures at times", true, "", {1.0}, true},
        {"window", false, "", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformOptions options;
        options.headless = c.headless;
        options.screenshotDir = c.screenshotDir;
        options.screenshotTimes = c.screenshotTimes;
        EXPECT_EQ(options.drawsFrames(), c.drawn);
        platform = std::make_unique<Platform>(options, "test");
        ASSERT_TRUE(platform->isReady());
        // One decision has to show in four places: the options, the platform, the presence of a
        // renderer, and whether the texture cache decodes images ahead. Decoding ahead would be
        // wasted work where nothing is drawn.
        EXPECT_EQ(platform->drawsFrames(), c.drawn);
        EXPECT_EQ(platform->sdlRenderer() != nullptr, c.drawn);
        EXPECT_EQ(platform->textures().decodesAhead(), c.drawn);
        // Needed before the next round: assigning a new platform would build it first and destroy
        // the old one afterwards, so two would exist at once.
        platform.reset();
    }
}

// Frames of 1 to 100 ms in steps of 1 ms, and then one of 200 ms; the first screen shows in
// the first frame and is left in the 10th.
TEST(FrameTimesTest, CountsHitchesWorstAndPercentileInEachGroup) {
    FrameTimes times;
    for (int ms = 1; ms <= 100; ++ms)
        times.record(ms - 0.05, ms == 1 || ms == 10);
    times.record(200, false);

    const FrameTimes::Summary all = times.all();
    EXPECT_EQ(all.frames, 101u);
    // The frames from 17 to 100 and the one of 200 ms are over: 84 + 1 = 85.
    EXPECT_EQ(all.over16ms, 101u - 16u); // 16.95 ms is over, 15.95 is not
    // Frame 33 took 32.95 ms and is not over; frames 34 to 100 and the last one are: 67 + 1 = 68.
    EXPECT_EQ(all.over33ms, 101u - 33u);
    EXPECT_DOUBLE_EQ(all.worstMs, 200);
    // 100 of the 101 frames (99 %) take at most 99.95 ms.
    EXPECT_NEAR(all.percentile99Ms, 100.0, 0.1);

    const FrameTimes::Summary after = times.afterFirstScene();
    // Frames 10 to 100 are 91, and the 200 ms frame makes 92.
    EXPECT_EQ(after.frames, 92u); // the 10th frame on
    EXPECT_NEAR(after.percentile99Ms, 100.0, 0.1);
    const FrameTimes::Summary changes = times.sceneChanges();
    // Frames 1, 2, 10 and 11. The slowest of them is the 11th with 11 - 0.05 = 10.95 ms; the 200
    // ms frame belongs to no change and must not appear here.
    EXPECT_EQ(changes.frames, 4u); // the frames of the changes and the first after each
    EXPECT_NEAR(changes.worstMs, 10.95, 1e-9);
    EXPECT_NEAR(changes.percentile99Ms, 10.95, 1e-9);

    EXPECT_NE(times.report().find("frames: 101, 85 over 16.7 ms, 68 over 33 ms, worst 200.0 ms"),
              std::string::npos)
        << times.report();
}

// --- a whole run through the host entry ------------------------------------------------------

struct Hooks {
    std::vector<std::string> calls;
    void* env = nullptr;
    Size frameAtLaunch;
    int drawAtLaunch = 0;
    int steps = 0;
};
// A global, because the game is created inside the start function, out of the test's reach. The
// fixture clears it before each test.
Hooks g_hooks;

class TestGame : public Application {
public:
    // Plays the part of a small real game: it notes what is already available at launch, shows one
    // sprite and counts its steps.
    bool applicationDidFinishLaunching() override {
        g_hooks.calls.push_back("launched");
        g_hooks.frameAtLaunch = Director::instance().frameSize();
        // Drawn at launch, before this game takes any other number, so it depends on the seed
        // alone.
        g_hooks.drawAtLaunch = random(0, 1000000);
        setCurrentGLView({"Test Game"});
        Director::instance().setDesignResolution({1024, 768});
        Ref<Scene> scene = Scene::create();
        Ref<Sprite> sprite = Sprite::create("target.png");
        sprite->setPosition(512, 384);
        // 64 x 4 = 256 design points on each side, centred in the design; the screenshot tests
        // work out their pixels from this size.
        sprite->setScale(4);
        scene->addChild(sprite);
        // An interval of 0 calls the counter in every logic step, so it ends up equal to the
        // number of steps run.
        scene->schedule(
            "count", [](float) { ++g_hooks.steps; }, 0);
        Director::instance().runWithScene(scene);
        // A launch counter that starts from nothing must read as 0, so that the first run in a
        // fresh folder stores 1.
        sharedStore().setInt("launches", sharedStore().getInt("launches") + 1);
        return true;
    }
    void applicationDidEnterBackground() override { g_hooks.calls.push_back("background"); }
    void applicationWillEnterForeground() override { g_hooks.calls.push_back("foreground"); }
    void initGLContextAttrs() override { g_hooks.calls.push_back("context"); }
};

// Owns the application for the length of a run; the fixture's TearDown destroys it.
std::unique_ptr<TestGame> g_game;

// Nothing is returned to runGame: constructing an Application is what makes the game known to it.
// The argument is handed through from the caller, and recording it lets a test check that it
// arrives unchanged.
void startTestGame(void* env) {
    g_hooks.calls.push_back("start");
    g_hooks.env = env;
    g_game = std::make_unique<TestGame>();
}

class HostGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessDrivers();
        Director::instance().reset();
        g_hooks = {};
        writeSolidPng(assets.file("target.png"), 64, 64, {255, 0, 0, 255});
    }
    void TearDown() override {
        // The game goes first, and then the state that its launch set up: the current view, the
        // director's scene and the search path.
        g_game.reset();
        clearCurrentGLView();
        Director::instance().reset();
        setAssetSearchPath({});
    }

    PlatformOptions options() const {
        PlatformOptions options;
        options.headless = true;
        options.windowWidth = 320;
        options.windowHeight = 200;
        // A fresh folder for each test, so that no stored value is carried from one test to the
        // next.
        options.dataDir = data.path();
        options.assetSearchPath = {assets.path()};
        options.randomSeed = 1234;
        // One second of game time, which is 60 steps.
        options.quitAfterSeconds = 1.0;
        return options;
    }

    TempFolder assets;
    TempFolder data;
};

TEST_F(HostGlueTest, HeadlessRunCallsTheHooksInOrderAndStopsAtTheTimeLimit) {
    // Its value is never used; just the address has to come back.
    int env = 0;
    EXPECT_EQ(runGame(&startTestGame, &env, options()), 0);
    // The list is complete, so it also says that a normal end of the run reports no trip to the
    // background.
    EXPECT_EQ(g_hooks.calls, (std::vector<std::string>{"start", "context", "launched"}));
    EXPECT_EQ(g_hooks.env, &env);
    EXPECT_EQ(g_hooks.frameAtLaunch, Size(320, 200));  // known before launching finishes
    EXPECT_EQ(g_hooks.steps, 60);                      // one second of 1/60-s steps
    EXPECT_FALSE(Director::instance().runningScene()); // released at shutdown

    // The store was opened in the data folder before launching.
    KeyValueStore store(storePathInFolder(data.path()));
    EXPECT_EQ(store.getInt("launches"), 1);
}

TEST_F(HostGlueTest, SameSeedGivesTheSameDraws) {
    ASSERT_EQ(runGame(&startTestGame, nullptr, options()), 0);
    const int first = g_hooks.drawAtLaunch;
    // Destroys the first game before the second run creates its own, and clears the record so that
    // the draw compared below can only come from the second run.
    g_game.reset();
    g_hooks = {};
    ASSERT_EQ(runGame(&startTestGame, nullptr, options()), 0);
    EXPECT_EQ(g_hooks.drawAtLaunch, first);
}

TEST_F(HostGlueTest, ScreenshotsAreSavedAtTheirGameTimesAtTheWindowSize) {
    TempFolder shots;
    PlatformOptions run = options();
    run.screenshotDir = shots.file("frames");
    // Out of order on purpose, and with both ends of the run: the very start, and the moment at
    // which the run quits. A picture is named after its game time with four digits, a dot and
    // milliseconds, so 0.5 becomes "0000.500.png".
    run.screenshotTimes = {0.5, 0, 1.0};
    ASSERT_EQ(runGame(&startTestGame, nullptr, run), 0);
    for (const char* name : {"0000.000.png", "0000.500.png", "0001.000.png"}) {
        SDL_Surface* shot = IMG_Load((shots.file("frames") + "/" + name).c_str());
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, 320);
        EXPECT_EQ(shot->h, 200);
        // The red sprite fills the centre.
        Ref<Bitmap> pixels = Bitmap::fromSurface(shot);
        // On 320 x 200 the sprite is 256 x 320 / 1024 = 80 pixels wide and 256 x 200 / 768 = 67
        // high, so the centre pixel lies well inside it.
        EXPECT_EQ(pixels->pixelAt(160, 100), packRgba(255, 0, 0, 255)) << name;
        SDL_FreeSurface(shot);
    }
}

// A command line that names no window size opens 1280 x 768, and the 1024 x 768 design is
// stretched onto it: the 256-point square at the centre is 320 pixels wide and 256 high.
TEST_F(HostGlueTest, WithoutAWindowSizeTheDesignIsStretchedOntoAFiveByThreeWindow) {
    TempFolder shots;
    const std::string frames = shots.file("frames");
    const char* argv[] = {"game",          "--headless",   "--quit-after",    "0.1",
                          "--screenshots", frames.c_str(), "--screenshot-at", "0"};
    PlatformOptions run;
    std::string error;
    ASSERT_TRUE(parseCommandLine(int(std::size(argv)), argv, run, error)) << error;
    // The folders are filled in after parsing, so the window size stays the one the command line
    // leaves by default.
    run.dataDir = data.path();
    run.assetSearchPath = {assets.path()};
    ASSERT_EQ(runGame(&startTestGame, nullptr, run), 0);
    EXPECT_EQ(g_hooks.frameAtLaunch, Size(1280, 768));

    SDL_Surface* shot = IMG_Load((frames + "/0000.000.png").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 768);
    Ref<Bitmap> pixels = Bitmap::fromSurface(shot);
    // The bitmap is read after this, so it must hold its own copy of the pixels.
    SDL_FreeSurface(shot);
    const uint32_t red = packRgba(255, 0, 0, 255);
    // The square covers x from 480 to 800 and y from 256 to 512. The samples lie 2 pixels inside
    // each edge and 6 to 10 pixels outside, which leaves room for blended pixels along the edge
    // itself.
    for (int x : {482, 640, 798})
        EXPECT_EQ(pixels->pixelAt(x, 384), red) << "x " << x;
    for (int x : {470, 810})
        EXPECT_NE(pixels->pixelAt(x, 384), red) << "x " << x;
    for (int y : {258, 510})
        EXPECT_EQ(pixels->pixelAt(640, y), red) << "y " << y;
    for (int y : {250, 518})
        EXPECT_NE(pixels->pixelAt(640, y), red) << "y " << y;
}

// Each restart in one process must leave nothing behind. The graphics library takes
// thread-local keys each time it is loaded and never gives them back (a process has 1,024),
// so a run that draws loads it once for the process and it stays loaded across restarts. A
// run that draws nothing (headless, no pictures asked for) never loads it: it would only hold
// memory.
TEST_F(HostGlueTest, RestartsInOneProcessKeepTheGraphicsLibraryLoadedOnlyWhenTheyDraw) {
    // Linux's C library hands out the lowest free key, so taking one and giving it back shows how
    // many are in use without using one up.
    auto nextFreeKey = [] {
        pthread_key_t key{};
        EXPECT_EQ(pthread_key_create(&key, nullptr), 0);
        pthread_key_delete(key);
        return key;
    };
    auto graphicsLoaded = [] {
        // RTLD_NOLOAD gives a handle only if the library is loaded already, so asking does not
        // change the answer. The handle counts as one more user and has to be closed again, or
        // this check itself would keep the library loaded.
        void* graphics = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (graphics)
            dlclose(graphics);
        return graphics != nullptr;
    };
    PlatformOptions blind = options();
    // Three steps of 1/60 s are enough, as the test is about starting and stopping.
    blind.quitAfterSeconds = 0.05;
    ASSERT_FALSE(blind.drawsFrames());
    // Another test of this process may have loaded it already; on its own it must not be.
    const bool loadedBefore = graphicsLoaded();
    for (int run = 0; run < 3; ++run)
        ASSERT_EQ(runGame(&startTestGame, nullptr, blind), 0);
    if (!loadedBefore) {
        EXPECT_FALSE(graphicsLoaded()) << "a run that draws nothing loaded the graphics library";
    }

    TempFolder pictures;
    PlatformOptions drawing = blind;
    // A folder for pictures is what turns the blind run into one that draws.
    drawing.screenshotDir = pictures.path();
    ASSERT_TRUE(drawing.drawsFrames());
    ASSERT_EQ(runGame(&startTestGame, nullptr, drawing), 0);
    // Taken after the first drawing run and not before it, because that run may load the library
    // and use keys for good. From here on a restart must use up no more.
    const pthread_key_t afterFirstDrawingRun = nextFreeKey();
    for (int restart = 0; restart < 3; ++restart) {
        ASSERT_EQ(runGame(&startTestGame, nullptr, drawing), 0);
        EXPECT_TRUE(graphicsLoaded()) << "unloaded after restart " << restart;
    }
    EXPECT_EQ(nextFreeKey(), afterFirstDrawingRun);
}

TEST_F(HostGlueTest, NoApplicationIsAFailedStart) {
    // The start function creates no application, so there is nothing to launch and the run must
    // report failure through its exit code.
    EXPECT_EQ(runGame([](void*) {}, nullptr, options()), 1);
}

// --- the window's own loop --------------------------------------------------------------------

class WindowedPlatformTest : public HostGlueTest {};

TEST_F(WindowedPlatformTest, MinimisingAndLosingTheFocusIsOneTripToTheBackground) {
    // This test makes the platform without runGame, so it has to create the application that hears
    // about the background.
    g_game = std::make_unique<TestGame>();
    // Default options mean a window and not a headless run. The offscreen driver chosen in SetUp
    // lets it open on a machine without a display.
    Platform platform(PlatformOptions{}, "windowed");
    ASSERT_TRUE(platform.isReady());
    // All four events are queued before the platform looks at them. The first two must give one
    // call and the last two another, even when they are handled in a single pass.
    for (SDL_WindowEventID what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST,
                                   SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(platform.window());
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    ASSERT_TRUE(platform.handleEvents());
    EXPECT_EQ(g_hooks.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(WindowedPlatformTest, LogicStepsFollowTheRealClock) {
    setAssetSearchPath({assets.path()});
    PlatformOptions options;
    options.quitAfterSeconds = 0.25;
    Platform platform(options, "windowed");
    ASSERT_TRUE(platform.isReady());
    Director::instance().runWithScene(Scene::create());
    const Uint64 start = SDL_GetTicks64();
    platform.run();
    // 0.25 s x 60 steps per second.
    EXPECT_EQ(Director::instance().frameCount(), 15u);
    // A little under the 250 ms of game time, to allow for the grain of the timers. There is no
    // upper limit, because a busy machine may take longer.
    EXPECT_GE(SDL_GetTicks64() - start, 240u); // not run ahead of the clock
}

// A frame that takes more than two refreshes is logged with its game time and its parts.
TEST_F(WindowedPlatformTest, AFrameOverTwoRefreshesIsLoggedWithWhereItsTimeWent) {
    setAssetSearchPath({assets.path()});
    std::vector<std::string> lines;
    setLogSink(
        [&](LogPriority, const std::string&, const std::string& text) { lines.push_back(text); });
    PlatformOptions options;
    options.quitAfterSeconds = 0.3;
    Platform platform(options, "windowed");
    ASSERT_TRUE(platform.isReady());
    Ref<Scene> scene = Scene::create();
    scene->scheduleOnce(
        "stall", [](float) { SDL_Delay(60); }, 0.1f);
    Director::instance().runWithScene(scene);
    platform.run();
    setLogSink({});
    const auto slow = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("slow frame: ", 0) == 0;
    });
    ASSERT_NE(slow, lines.end());
    EXPECT_NE(slow->find("ms at 0.1"), std::string::npos) << *slow;
    std::smatch logic;
    ASSERT_TRUE(
        std::regex_search(*slow, logic, std::regex("logic ([0-9.]+) ms, uploads [0-9.]+ ms")))
        << *slow;
    EXPECT_GE(std::stod(logic[1]), 60) << *slow;
    EXPECT_EQ(platform.frameTimes().all().over33ms, 1u);
}

TEST_F(WindowedPlatformTest, DeviceResetDropsTexturesToBeUploadedAgain) {
    setAssetSearchPath({assets.path()});
    Platform platform(PlatformOptions{}, "windowed");
    ASSERT_TRUE(platform.isReady());
    Ref<Scene> scene = Scene::create();
    scene->addChild(Sprite::create("target.png"));
    Director::instance().runWithScene(scene);
    ASSERT_NE(platform.sdlRenderer(), nullptr);
    SdlRenderer& renderer = *platform.sdlRenderer();
    // Drawing is what uploads the image, so the first frame brings the texture count to 1.
    renderer.drawFrame(Director::instance());
    ASSERT_EQ(renderer.textureCount(), 1u);
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
    ASSERT_TRUE(platform.handleEvents());
    EXPECT_EQ(renderer.textureCount(), 0u);
    renderer.drawFrame(Director::instance());
    // The number of uploads keeps growing over the renderer's life: one before the reset and one
    // after it. The second shows that the image was really sent again.
    EXPECT_EQ(renderer.textureUploads(), 2u);
}

// --- the command line ----------------------------------------------------------------------------

TEST(CommandLineTest, ReadsEveryOptionAndRejectsBadOnes) {
    const char* argv[] = {"game",
                          "--headless",
                          "--window",
                          "800x600",
                          "--data-dir",
                          "/tmp/d",
                          "--seed",
                          "42",
                          "--quit-after",
                          "12.5",
                          "--screenshots",
                          "/tmp/s",
                          "--screenshot-at",
                          "1,2.5",
                          "--assets",
                          "a",
                          "--assets",
                          "b",
                          "--fullscreen"};
    PlatformOptions options;
    std::string error;
    ASSERT_TRUE(parseCommandLine(int(std::size(argv)), argv, options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.windowWidth, 800);
    EXPECT_EQ(options.windowHeight, 600);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.randomSeed, 42u);
    EXPECT_EQ(options.quitAfterSeconds, 12.5);
    EXPECT_EQ(options.screenshotDir, "/tmp/s");
    EXPECT_EQ(options.screenshotTimes, (std::vector<double>{1, 2.5}));
    // Repeating --assets adds folders and keeps their order; a later one does not replace the
    // first.
    EXPECT_EQ(options.assetSearchPath, (std::vector<std::string>{"a", "b"}));

    // In turn: a size without a height, a width of zero, a negative seed, a word for a number, an
    // empty entry in a list, an option without its value, and an unknown option.
    for (std::vector<const char*> bad :
         std::vector<std::vector<const char*>>{{"game", "--window", "800"},
                                               {"game", "--window", "0x600"},
                                               {"game", "--seed", "-1"},
                                               {"game", "--quit-after", "soon"},
                                               {"game", "--screenshot-at", "1,,2"},
                                               {"game", "--data-dir"},
                                               {"game", "--volume", "3"}}) {
        PlatformOptions ignored;
        EXPECT_FALSE(parseCommandLine(int(bad.size()), bad.data(), ignored, error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace engine
