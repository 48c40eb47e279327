// The SDL renderer on the offscreen video driver: a scene of everything the game draws,
// pixel-checked on the software renderer against a committed reference image and probed on
// both the software and the OpenGL renderer; batching, texture life and transitions.
//
// To write a new reference after a deliberate change in drawing:
//   UPDATE_RENDER_REFERENCE=1 build/dev/tests/engine/render/engine_render_tests
//       --gtest_filter='*MatchesTheReference*'   (one command line)
// and look at the image before committing it.

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TextureCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ProgressBar.h"
#include "tests/engine/media/Fixtures.h"

#include <SDL_image.h>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

using testing::TempFolder;
using testing::writePng;
using testing::writeSolidPng;

// The same colour fills ground.png and serves as the expected value in the probes, so changing it
// moves both together; the committed reference image would then need rewriting.
constexpr Color4B kBackground{40, 60, 90, 255};
constexpr Color4B kYellow{255, 220, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kGreen{0, 200, 0, 255};

// A test calls open() before it draws, since draw() goes through the renderer made there. Director
// is a singleton, so it is reset in both SetUp and TearDown to keep scenes and sizes from leaking
// into the next test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its drivers from the environment during initialisation, so both variables must
        // be set before SDL_Init. The last argument overwrites whatever the shell had set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Director::instance().reset();
        // Two places are searched: the temporary folder for the images written below and by single
        // tests, and the font folder for arial.ttf.
        setAssetSearchPath({folder.path(), TEST_FONT_DIR});
        // No budget: a trim drops every image that no scene names.
        textures = std::make_shared<TextureCache>(0);
        setImageSizeProvider(textures);
        writeSolidPng(folder.file("ground.png"), 16, 16, kBackground);
        writeSolidPng(folder.file("white.png"), 32, 32, kWhite);
        // Two differently coloured halves make a flip or a rotation visible; a solid image would
        // look the same either way.
        writePng(folder.file("box.png"), 32, 32,
                 [](int x, int) { return x < 16 ? kYellow : kMagenta; });
        writeSolidPng(folder.file("bar.png"), 100, 20, kGreen);
        writeSolidPng(folder.file("red.png"), 16, 16, {255, 0, 0, 255});
        writeSolidPng(folder.file("blue.png"), 16, 16, {0, 0, 255, 255});
    }
    // The order matters. SdlRenderer was given the SDL renderer and a reference to the texture
    // cache, so it goes before both. The SDL renderer goes before its window, and fonts are closed
    // while SDL is still up. The null checks cover a test that stopped before or inside open().
    void TearDown() override {
        Director::instance().reset();
        renderer.reset();
        if (sdlRenderer)
            SDL_DestroyRenderer(sdlRenderer);
        if (window)
            SDL_DestroyWindow(window);
        // The cache was registered as the size provider in SetUp; it is unregistered before the
        // fixture lets go of it.
        setImageSizeProvider(nullptr);
        textures.reset();
        closeFonts();
        setAssetSearchPath({});
        SDL_Quit();
    }

    // A window of `width` x `height` pixels drawn by SDL's `driver` ("software", "opengl").
    void open(const char* driver, int width, int height) {
        // The hint is read when the renderer is created, so it must be set first.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        window = SDL_CreateWindow("test", 0, 0, width, height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Index -1 lets SDL choose a driver, and the hint is just a preference: SDL may fall back
        // to another one. The name check below turns such a fallback into a failure instead of a
        // test of the wrong renderer.
        sdlRenderer = SDL_CreateRenderer(window, -1, 0);
        ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer, &info);
        ASSERT_STREQ(info.name, driver);
        renderer = std::make_unique<SdlRenderer>(sdlRenderer, *textures);
    }

    // Draws the director's present state without advancing time, then reads the pixels back. Call
    // frames() first if something has to move, be born or progress.
    Ref<Bitmap> draw() {
        renderer->drawFrame(Director::instance());
        return renderer->readFrame();
    }

    // Steps time by a fixed amount rather than by the clock, so results don't depend on the
    // machine's speed: 15 calls make a quarter of a second.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            Director::instance().tick(1.0 / 60.0);
    }

    // `at` is in the parent's coordinates. With equal z, sprites are drawn in the order they were
    // added, which the batching cases rely on.
    Ref<Sprite> addSprite(Node* parent, const char* image, Vec2 at, int z = 0) {
        Ref<Sprite> sprite = Sprite::create(image);
        sprite->setPosition(at);
        parent->addChild(sprite, z);
        return sprite;
    }

    // A full-screen sprite of one colour.
    Ref<Scene> solidScene(const char* image) {
        Ref<Scene> scene = Scene::create();
        const Size screen = Director::instance().winSize();
        Ref<Sprite> fill = addSprite(scene, image, {screen.width / 2, screen.height / 2});
        // The divisor 16 is the side of the image, so this suits 16 x 16 pictures such as red.png.
        // On the 1024 x 768 screen the scales are 64 and 48.
        fill->setScale(screen.width / 16, screen.height / 16);
        return scene;
    }

    TempFolder folder;
    std::shared_ptr<TextureCache> textures;
    // Both raw SDL pointers are owned by the fixture and freed in TearDown. They stay null until
    // open() succeeds in creating them.
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// --- the showcase scene ------------------------------------------------------------------------

// Design 480 x 360 stretched onto a 320 x 240 window.
constexpr Size kShowcaseDesign{480, 360};
// Both axes shrink by the same 2/3 (320/480 and 240/360), so shapes keep their proportions and a
// design length of 48 becomes 32 pixels.
constexpr int kShowcaseWidth = 320;
constexpr int kShowcaseHeight = 240;

// At 60 particles a second, each 1/60 s tick gives birth to one, so three ticks reach the maximum
// of 3. Equal start and finish colours and a long life keep the sum constant from then on.
// ParticleSystem::create needs the file, so call this first.
void writeAdditiveParticles(const TempFolder& folder) {
    // Three still, unchanging squares stacked on one spot, added onto the background.
    std::ofstream(folder.file("glow.plist"))
        << "<plist><dict>"
           "<key>maxParticles</key><integer>3</integer>"
           "<key>particleLifespan</key><real>100</real>"
           "<key>emissionRate</key><real>60</real>"
           "<key>startParticleSize</key><real>40</real>"
           "<key>startColorRed</key><real>0.5</real>"
           "<key>startColorGreen</key><real>0.2</real>"
           "<key>startColorBlue</key><real>0.1</real>"
           "<key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>0.5</real>"
           "<key>finishColorGreen</key><real>0.2</real>"
           "<key>finishColorBlue</key><real>0.1</real>"
           "<key>finishColorAlpha</key><real>1</real>"
           "<key>blendFuncSource</key><integer>770</integer>"
           "<key>blendFuncDestination</key><integer>1</integer>"
           "<key>textureFileName</key><string>white.png</string>"
           "</dict></plist>";
}

// Builds the scene and runs it for a few frames (the particles are born).
void buildShowcase(const TempFolder& folder) {
    Director& director = Director::instance();
    director.setFrameSize({float(kShowcaseWidth), float(kShowcaseHeight)});
    director.setDesignResolution(kShowcaseDesign);
    Ref<Scene> scene = Scene::create();

    Ref<Sprite> ground = Sprite::create("ground.png");
    ground->setPosition(240, 180);
    // 16 * 30 = 480 and 16 * 22.5 = 360. The z of -10 puts it beneath everything else in the
    // scene.
    ground->setScale(30, 22.5f); // non-uniform: the whole design area
    scene->addChild(ground, -10);

    Ref<Sprite> tinted = Sprite::create("white.png");
    tinted->setPosition(60, 300);
    tinted->setScale(2);
    tinted->setColor({255, 128, 0});
    scene->addChild(tinted);

    Ref<Sprite> half = Sprite::create("white.png");
    half->setPosition(160, 300);
    half->setScale(2);
    half->setOpacity(128);
    scene->addChild(half);

    // Rotated a quarter turn clockwise after a horizontal stretch: 32 wide, 64 tall, the
    // yellow (left) half on top.
    Ref<Sprite> turned = Sprite::create("box.png");
    // The stretched box is 64 x 32 before the turn and covers x 284 to 316, y 248 to 312 after it.
    // Were the scale applied after the rotation, it would reach x 332 and cover the background
    // probe at (322, 280).
    turned->setPosition(300, 280);
    turned->setScale(2, 1);
    turned->setRotation(90);
    scene->addChild(turned);

    Ref<Sprite> flipped = Sprite::create("box.png");
    flipped->setPosition(420, 300);
    // Mirroring puts magenta on the left and yellow on the right, the reverse of the file.
    flipped->setFlippedX(true);
    scene->addChild(flipped);

    // A blue parent with a red child behind it (z -1), overlapping its right edge.
    Ref<Sprite> parent = Sprite::create("white.png");
    parent->setPosition(220, 150);
    parent->setColor({0, 0, 255});
    scene->addChild(parent);
    Ref<Sprite> behind = Sprite::create("white.png");
    // Child positions count from the parent's lower left corner, here (204, 134), so the child is
    // centred on (244, 150) and covers x 228 to 260. The parent ends at x 236: the probe at x 232
    // lies in the overlap, the one at x 252 on the child alone.
    behind->setPosition(40, 16);
    behind->setColor({255, 0, 0});
    parent->addChild(behind, -1);

    // Half opacity passed down to a child, and not passed down.
    for (bool cascade : {true, false}) {
        Ref<Node> group = Node::create();
        // The two groups differ in place and in the cascade flag alone. The group has no picture
        // of its own, so any transparency seen comes from what the child inherits.
        group->setPosition(cascade ? 100 : 340, 150);
        group->setOpacity(128);
        group->setCascadeOpacityEnabled(cascade);
        scene->addChild(group);
        Ref<Sprite> child = Sprite::create("white.png");
        child->setScale(1.5f);
        group->addChild(child);
    }

    // No probe looks at the label. Its glyphs, outline and rotation are checked just by the
    // comparison with the reference image.
    Ref<Label> label = Label::create("Go!", "arial.ttf", 40);
    label->setTextColor({255, 255, 0, 255});
    label->setOutline({0, 0, 160, 255}, 3);
    label->setPosition(240, 60);
    label->setRotation(-10);
    scene->addChild(label);

    Ref<ProgressBar> bar = ProgressBar::create(Sprite::create("bar.png"));
    bar->setPosition(400, 60);
    // A midpoint on the left edge with change along x alone makes the bar fill from left to right.
    // It spans x 350 to 450, so 60 percent shows up to x 410, between the probes at 380 and 430.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(60);
    scene->addChild(bar);

    writeAdditiveParticles(folder);
    Ref<ParticleSystem> glow = ParticleSystem::create("glow.plist");
    glow->setPosition(100, 60);
    scene->addChild(glow);

    director.runWithScene(scene);
    // One particle is born per tick; with fewer ticks the additive probe would see fewer than
    // three layers and come out darker.
    for (int i = 0; i < 3; ++i)
        director.tick(1.0 / 60.0);
}

struct Probe {
    // Printed when the probe fails, so it should say which part of the scene is wrong.
    const char* what;
    Vec2 at; // design point
    Color4B expected;
};

// Gives the colour of `b` laid over an opaque `a` with opacity `t`; the result is opaque. White at
// 128/255 over the background gives red 40 + 215 * 0.502 = 148, green 158 and blue 173. The bytes
// are promoted to int before subtracting, so a channel may also go down.
Color4B mix(Color4B a, Color4B b, float t) {
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// The points keep clear of shape edges, where rounding decides who owns a pixel. The particle
// value is the background plus three times (127.5, 51, 25.5): red 422 is clipped to 255, green is
// 213 and blue 166.5 rounds to 167.
const std::vector<Probe>& showcaseProbes() {
    static const std::vector<Probe> probes = {
        {"background", {20, 200}, kBackground},
        {"tinted sprite", {60, 300}, {255, 128, 0, 255}},
        {"half-transparent sprite", {160, 300}, mix(kBackground, kWhite, 128 / 255.0f)},
        {"turned sprite, upper half", {300, 304}, kYellow},
        {"turned sprite, lower half", {300, 256}, kMagenta},
        {"beside the turned sprite", {322, 280}, kBackground},
        {"flipped sprite, left half", {412, 300}, kMagenta},
        {"flipped sprite, right half", {428, 300}, kYellow},
        {"parent over its z -1 child", {232, 150}, {0, 0, 255, 255}},
        {"z -1 child beside its parent", {252, 150}, {255, 0, 0, 255}},
        {"child of a cascading half-opaque node",
         {100, 150},
         mix(kBackground, kWhite, 128 / 255.0f)},
        {"child of a non-cascading half-opaque node", {340, 150}, kWhite},
        {"shown part of the bar", {380, 60}, kGreen},
        {"hidden part of the bar", {430, 60}, kBackground},
        {"three additive particles", {100, 60}, {255, 213, 167, 255}},
    };
    return probes;
}

// Checks red, green and blue and leaves alpha out. The scale comes from the frame's real size, so
// the probes can stay in design units.
void expectProbes(const Bitmap& frame, int tolerance) {
    const float sx = float(frame.width()) / kShowcaseDesign.width;
    const float sy = float(frame.height()) / kShowcaseDesign.height;
    for (const Probe& probe : showcaseProbes()) {
        const int x = int(probe.at.x * sx);
        // Design y grows upwards and pixel rows grow downwards, hence the flip before scaling. The
        // point (232, 150) lands on pixel (154, 140).
        const int y = int((kShowcaseDesign.height - probe.at.y) * sy);
        const uint32_t p = frame.pixelAt(x, y);
        // Red is the lowest byte of a packed pixel, then green, then blue. The shift binds tighter
        // than the mask, so each term is (p >> n) & 0xff.
        const int got[3] = {int(p & 0xff), int(p >> 8 & 0xff), int(p >> 16 & 0xff)};
        const int want[3] = {probe.expected.r, probe.expected.g, probe.expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], tolerance)
                << probe.what << " at pixel (" << x << ", " << y << "), channel "
                << "rgb"[c];
    }
}

// Every channel of every pixel within this many levels of the reference. The software
// renderer is deterministic; the slack covers rounding in a different SDL or FreeType build.
constexpr int kReferenceTolerance = 4;

// The probes run before the reference is touched, so a frame with wrong colours shows up as failed
// probes even while a new reference is being written.
TEST_F(RenderTest, ShowcaseOnTheSoftwareRendererMatchesTheReference) {
    open("software", kShowcaseWidth, kShowcaseHeight);
    buildShowcase(folder);
    Ref<Bitmap> frame = draw();
    ASSERT_TRUE(frame);
    expectProbes(*frame, 3);

    const std::string reference = std::string(TEST_REFERENCE_DIR) + "/showcase.png";
    // Any value counts, even an empty one, since just the variable's presence is tested. The skip
    // leaves the test here, so a new reference is not compared with itself and the run doesn't
    // pass for a real check.
    if (std::getenv("UPDATE_RENDER_REFERENCE")) {
        ASSERT_TRUE(savePng(*frame, reference));
        GTEST_SKIP() << "wrote " << reference;
    }
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    Ref<Bitmap> expected = Bitmap::fromSurface(loaded);
    SDL_FreeSurface(loaded);
    // Equal sizes are asserted first because the loop below uses the same coordinates for both
    // images.
    ASSERT_EQ(expected->width(), frame->width());
    ASSERT_EQ(expected->height(), frame->height());
    // Keeping just the worst difference gives one failure message with a place to look at, instead
    // of one for each differing pixel.
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                // Shifts 0, 8 and 16 pick red, green and blue. The bytes become int first, because
                // an unsigned difference would wrap round when the frame is darker.
                const int d = std::abs(int(frame->pixelAt(x, y) >> shift & 0xff) -
                                       int(expected->pixelAt(x, y) >> shift & 0xff));
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
    if (worst > kReferenceTolerance)
        savePng(*frame, std::string(TEST_OUTPUT_DIR) + "/showcase-actual.png");
    EXPECT_LE(worst, kReferenceTolerance)
        << "worst pixel (" << worstX << ", " << worstY << "); the frame drawn is in "
        << TEST_OUTPUT_DIR << "/showcase-actual.png";
}

// Uses the same scene and points, but a wider tolerance of 8 and no reference image, since OpenGL
// drivers may differ in rounding and in which pixels an edge covers.
TEST_F(RenderTest, ShowcaseOnOpenGlHasTheRightColoursInPlace) {
    open("opengl", kShowcaseWidth, kShowcaseHeight);
    buildShowcase(folder);
    Ref<Bitmap> frame = draw();
    ASSERT_TRUE(frame);
    expectProbes(*frame, 8);
}

// --- batching and textures ---------------------------------------------------------------------

struct BatchCase {
    const char* what;
    std::vector<const char*> images; // sprites in drawing order; "glow" = additive particles
    // The number of runs of neighbours sharing both texture and blend mode, for the whole frame.
    int drawCalls;
};

class BatchTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
    open("software", 64, 48);
    // Written for all cases, whether or not they list "glow".
    writeAdditiveParticles(folder);
    Ref<Scene> scene = Scene::create();
    for (const char* image : GetParam().images) {
        if (std::string(image) == "glow") {
            scene->addChild(ParticleSystem::create("glow.plist"));
        } else {
            // The sprites lie on one spot on purpose: overlapping quads may still share a call, as
            // their order inside it is kept.
            addSprite(scene, image, {100, 100});
        }
    }
    Director::instance().runWithScene(scene);
    // Lets the particles be born before the frame is counted; an emitter without particles would
    // have nothing to draw and the blend case would lose a call.
    frames(3);
    draw();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, GetParam().drawCalls);
}

// Red, red, blue, blue, red makes three runs, while strict alternation makes one run per sprite. A
// missing image must not end the run around it: the two red sprites still go out in one call.
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchTest,
    ::testing::Values(
        BatchCase{"one texture", {"red.png", "red.png", "red.png", "red.png"}, 1},
        BatchCase{"alternating", {"red.png", "blue.png", "red.png", "blue.png"}, 4},
        BatchCase{"runs", {"red.png", "red.png", "blue.png", "blue.png", "red.png"}, 3},
        // The particles show white.png: same texture, other blend mode.
        BatchCase{"blend change", {"white.png", "glow", "white.png"}, 3},
        BatchCase{"missing images draw nothing", {"red.png", "missing.png", "red.png"}, 1}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so the spaces are
        // replaced. Other punctuation in a case's name would need the same.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A frame is got ready ahead: the pictures it shows are uploaded within the time given, the
// hidden ones wait until they show, and the frame is ready only once all are there.
TEST_F(RenderTest, PreparingAFrameUploadsWhatItShowsWithinTheTimeGiven) {
    open("software", 64, 48);
    textures->setDecodingAhead(true);
    Ref<Scene> scene = Scene::create();
    addSprite(scene, "red.png", {100, 100});
    addSprite(scene, "blue.png", {200, 100});
    addSprite(scene, "white.png", {300, 100})->setVisible(false);
    Director::instance().runWithScene(scene);
    textures->decodeAhead({scene.get()});
    Director& director = Director::instance();

    // No time at all: nothing is uploaded (the decoding threads may still be on it too).
    EXPECT_FALSE(renderer->prepareFrame(director, 0));
    EXPECT_EQ(renderer->textureUploads(), 0u);
    while (textures->decodesUnderWay() > 0)
        SDL_Delay(1);
    EXPECT_TRUE(renderer->prepareFrame(director, 1000));
    EXPECT_EQ(renderer->textureUploads(), 2u);
    draw();
    EXPECT_EQ(renderer->textureUploads(), 2u);
}

// Two counters are compared throughout: textureUploads() adds up over the renderer's life, while
// textureCount() is what exists now and falls on a purge or a reset.
TEST_F(RenderTest, TexturesAreUploadedOnceReleasedOnPurgeAndRestoredAfterDeviceReset) {
    open("software", 64, 48);
    Ref<Scene> scene = Scene::create();
    Ref<Sprite> red = addSprite(scene, "red.png", {100, 100});
    addSprite(scene, "blue.png", {200, 100});
    addSprite(scene, "red.png", {300, 100});
    Director::instance().runWithScene(scene);
    draw();
    // Three sprites over two frames must still cost two uploads, one per distinct image.
    draw();
    EXPECT_EQ(renderer->textureUploads(), 2u);
    EXPECT_EQ(renderer->textureCount(), 2u);
    // Uploaded, a picture's pixels live on the device only.
    EXPECT_FALSE(textures->image("red.png")->hasPixels());
    // Two images of 16 x 16 pixels at 4 bytes each, 2048 bytes: they count as held though their
    // pixels are no longer in main memory.
    EXPECT_EQ(textures->bytesHeld(), 2u * 16 * 16 * 4);

    red->removeFromParent();
    // The other red sprite still names red.png; only an image nobody names goes.
    textures->trim({scene.get()});
    EXPECT_EQ(renderer->textureCount(), 2u);
    scene->removeAllChildren();
    // Names blue.png again before the trim, so it survives while red.png goes. Scaled to 128 x 128
    // in the middle of the screen, it also covers the pixel read at the end.
    addSprite(scene, "blue.png", {512, 384})->setScale(8);
    textures->trim({scene.get()});
    EXPECT_EQ(renderer->textureCount(), 1u);

    // After a reset the old textures are gone and nothing is uploaded until the next draw. That
    // draw brings the total from 2 to 3, for blue.png alone.
    renderer->handleDeviceReset();
    EXPECT_EQ(renderer->textureCount(), 0u);
    const Ref<Bitmap> frame = draw();
    EXPECT_EQ(renderer->textureUploads(), 3u);
    // A right upload count could still hide an empty texture; the colour shows that the picture
    // itself came back.
    EXPECT_EQ(frame->pixelAt(32, 24), packRgba(0, 0, 255, 255));
}

// A large picture of one colour is uploaded as its one pixel and still covers its whole size.
TEST_F(RenderTest, APictureOfOneColourDrawsOverItsWholeSize) {
    open("software", 64, 48);
    writeSolidPng(folder.file("backdrop.png"), 512, 384, kGreen);
    Ref<Scene> scene = Scene::create();
    Ref<Sprite> backdrop = addSprite(scene, "backdrop.png", {256, 192});
    Director::instance().runWithScene(scene);
    EXPECT_EQ(backdrop->contentSize(), Size(512, 384));
    const Ref<Bitmap> frame = draw();
    // The design's bottom left quarter is the backdrop, the rest the black behind it.
    for (auto [x, y] : {std::pair{0, 47}, {31, 24}, {16, 36}, {0, 24}, {31, 47}})
        EXPECT_EQ(frame->pixelAt(x, y), packRgba(0, 200, 0, 255)) << x << ", " << y;
    for (auto [x, y] : {std::pair{33, 36}, {16, 22}})
        EXPECT_EQ(frame->pixelAt(x, y), packRgba(0, 0, 0, 255)) << x << ", " << y;
    EXPECT_EQ(textures->bytesHeld(), 4u);
}

// A picture with empty margins keeps only the rectangle round what it shows, and draws it
// where it lies in the picture: as a sprite, flipped, and as a bar showing part of it. On the
// OpenGL renderer, which the game draws with, down to the window's last row.
TEST_F(RenderTest, APictureWithEmptyMarginsDrawsWhatItShowsInItsPlace) {
    open("opengl", 64, 48);
    // 512 x 256 and empty but for a yellow box in its bottom left quarter.
    writePng(folder.file("framed.png"), 512, 256, [](int x, int y) {
        return x < 128 && y >= 128 ? kYellow : Color4B{0, 0, 0, 0};
    });
    auto bar = [](Vec2 midpoint, float percentage) {
        return [=]() -> Ref<Node> {
            Ref<ProgressBar> node = ProgressBar::create(Sprite::create("framed.png"));
            node->setMidpoint(midpoint);
            node->setBarChangeRate({1, 0});
            node->setPercentage(percentage);
            return node;
        };
    };
    using Probe = std::pair<int, int>;
    const struct {
        const char* name;
        std::function<Ref<Node>()> make;
        std::vector<Probe> yellow, empty;
    } cases[] = {
        {"sprite",
         [] { return Ref<Node>(Sprite::create("framed.png")); },
         {{1, 47}, {1, 46}, {7, 41}, {4, 44}},
         {{9, 44}, {28, 44}, {4, 38}}},
        {"flipped sprite",
         [] {
             Ref<Sprite> sprite = Sprite::create("framed.png");
             sprite->setFlippedX(true);
             return Ref<Node>(sprite);
         },
         {{25, 46}, {30, 41}, {28, 44}},
         {{4, 44}, {22, 44}, {28, 38}}},
        {"bar, its left eighth", bar({0, 0.5f}, 12.5f), {{1, 44}, {3, 46}}, {{6, 44}, {28, 44}}},
        {"bar, its right half", bar({1, 0.5f}, 50), {}, {{1, 44}, {4, 44}, {7, 41}}},
    };
    for (const auto& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        Director::instance().reset();
        Ref<Scene> scene = Scene::create();
        // Design x 0 to 512 and y 0 to 256: window x 0 to 32, rows 32 to 48.
        Ref<Node> node = drawn.make();
        node->setPosition({256, 128});
        scene->addChild(node);
        Director::instance().runWithScene(scene);
        const Ref<Bitmap> frame = draw();
        for (auto [x, y] : drawn.yellow)
            EXPECT_EQ(frame->pixelAt(x, y), packRgba(255, 220, 0, 255)) << x << ", " << y;
        for (auto [x, y] : drawn.empty)
            EXPECT_EQ(frame->pixelAt(x, y), packRgba(0, 0, 0, 255)) << x << ", " << y;
    }
    // The box and its border of one empty pixel.
    const Bitmap* kept = textures->image("framed.png");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->placement(), (Bitmap::Placement{512, 256, 0, 127, 129, 129}));
}

TEST_F(RenderTest, LabelTextureIsReplacedWhenItsTextChanges) {
    open("software", 64, 48);
    Ref<Scene> scene = Scene::create();
    Ref<Label> label = Label::create("1%", "arial.ttf", 20);
    scene->addChild(label);
    Director::instance().runWithScene(scene);
    draw();
    // Changed after a first draw, so a texture for the old text exists. Two uploads with one
    // texture left show that the old one was released, not piled up.
    label->setString("2%");
    draw();
    EXPECT_EQ(renderer->textureUploads(), 2u);
    EXPECT_EQ(renderer->textureCount(), 1u);
}

// --- global z-order ----------------------------------------------------------------------------

// A red or blue square over the middle of the screen; on a square, one that covers it.
Sprite* square(Node* parent, const char* image, int localZ = 0, int globalZ = 0) {
    // A sprite parent has its own 16 x 16 space, so (8, 8) is its middle, and scale 1 is enough
    // because the parent's scale of 8 carries over. Any other parent is taken to sit at the
    // origin, where (512, 384) is the middle of the screen.
    const bool onSquare = dynamic_cast<Sprite*>(parent) != nullptr;
    Ref<Sprite> sprite = Sprite::create(image);
    sprite->setPosition(onSquare ? Vec2{8, 8} : Vec2{512, 384});
    sprite->setScale(onSquare ? 1 : 8);
    sprite->setGlobalZOrder(globalZ);
    parent->addChild(sprite, localZ);
    // The pointer does not own the sprite; it stays valid while the parent keeps it as a child.
    return sprite.get();
}

// Adds an empty node at the origin, which changes the place in the tree but not the position on
// screen. As with square(), the parent owns the result.
Node* group(Node* parent, int localZ = 0) {
    Ref<Node> node = Node::create();
    parent->addChild(node, localZ);
    return node.get();
}

struct GlobalZCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*build)(Node* scene);
    const char* onTop; // "red", "blue" or "neither"
};

class GlobalZOrderTest : public RenderTest, public ::testing::WithParamInterface<GlobalZCase> {};

// All squares cover the centre, so the one pixel there tells which was drawn last. Design point
// (512, 384) maps to pixel (32, 24) in the 64 x 48 window. The colours are compared exactly; a
// blended or missing square reads as "neither".
TEST_P(GlobalZOrderTest, DecidesWhatIsDrawnOnTop) {
    open("software", 64, 48);
    Ref<Scene> scene = Scene::create();
    GetParam().build(scene);
    Director::instance().runWithScene(scene);
    const uint32_t centre = draw()->pixelAt(32, 24);
    const std::string onTop = centre == packRgba(255, 0, 0, 255)   ? "red"
                              : centre == packRgba(0, 0, 255, 255) ? "blue"
                                                                   : "neither";
    EXPECT_EQ(onTop, GetParam().onTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalZOrderTest,
    ::testing::Values(
        GlobalZCase{"unset_the_tree_decides",
                    [](Node* scene) {
                        // Red is added first but has the higher local z, so the order of adding
                        // can't explain the result.
                        square(scene, "red.png", 1);
                        square(scene, "blue.png", 0);
                    },
                    "red"},
        GlobalZCase{"lifts_a_node_over_later_siblings",
                    [](Node* scene) {
                        square(scene, "red.png", 0, 2);
                        square(scene, "blue.png", 0, 1);
                    },
                    "red"},
        GlobalZCase{"lifts_a_deep_node_over_a_higher_branch",
                    [](Node* scene) {
                        // Everything in the tree speaks for blue: its branch has 50 against 1, and
                        // its own z is 100. Just the global 12 lifts red above it.
                        square(group(group(scene, 1), -5), "red.png", 0, 12);
                        square(group(scene, 50), "blue.png", 100);
                    },
                    "red"},
        GlobalZCase{"negative_sinks_under_its_own_parent",
                    [](Node* scene) { square(square(scene, "blue.png"), "red.png", 1, -1); },
                    "blue"},
        GlobalZCase{"ties_keep_the_tree_order",
                    [](Node* scene) {
                        // The group at -1 comes earlier in tree order though red is added after
                        // it, so of the two squares with global z 3 the blue one is drawn first
                        // and red covers it. The last square comes latest among its siblings but
                        // loses with global z 2.
                        Node* under = group(scene, -1);
                        square(scene, "red.png", 0, 3);
                        square(under, "blue.png", 0, 3);
                        square(scene, "blue.png", 0, 2);
                    },
                    "red"},
        GlobalZCase{"children_do_not_follow_a_lifted_parent",
                    [](Node* scene) { square(square(scene, "red.png", 0, 5), "blue.png", 1); },
                    "red"},
        GlobalZCase{"a_hidden_parent_still_hides_a_lifted_child",
                    [](Node* scene) {
                        // The flag is on the parent, not on the lifted square. If global z took
                        // the child out of its parent's visibility, red would be on top.
                        Node* hidden = group(scene);
                        hidden->setVisible(false);
                        square(hidden, "red.png", 0, 5);
                        square(scene, "blue.png");
                    },
                    "blue"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- transitions -------------------------------------------------------------------------------

struct TransitionCase {
    const char* what;
    Transition transition;
    // Must stay below 60 for a one-second transition, or it is over before the pixel is read.
    int frames; // of 1/60 s: progress = frames / 60
    Color4B centre;
};

class TransitionTest : public RenderTest, public ::testing::WithParamInterface<TransitionCase> {};

// Red goes, blue comes over a green backdrop; the centre of the screen is blue in the new
// scene, so a cross-fade that let the backdrop show through would tint it green.
TEST_P(TransitionTest, BothScenesDrawAsTheTransitionProgresses) {
    open("software", 64, 48);
    writeSolidPng(folder.file("green.png"), 16, 16, {0, 255, 0, 255});
    Director& director = Director::instance();
    director.runWithScene(solidScene("red.png"));
    Ref<Scene> incoming = solidScene("green.png");
    Ref<Sprite> blue = addSprite(incoming, "blue.png", {512, 384});
    blue->setScale(10);
    director.replaceScene(incoming, GetParam().transition);
    frames(GetParam().frames);
    ASSERT_TRUE(director.isInTransition());
    const uint32_t p = draw()->pixelAt(32, 24);
    const Color4B want = GetParam().centre;
    EXPECT_NEAR(int(p & 0xff), want.r, 3);
    EXPECT_NEAR(int(p >> 8 & 0xff), want.g, 3);
    EXPECT_NEAR(int(p >> 16 & 0xff), want.b, 3);
    // A cross-fade draws all three pictures and keeps a whole frame of its own while it runs;
    // once it is over, only the new scene's two pictures are left.
    if (GetParam().transition.kind == TransitionKind::CrossFade) {
        EXPECT_EQ(renderer->textureCount(), 4u);
    }
    frames(60);
    ASSERT_FALSE(director.isInTransition());
    textures->trim({director.runningScene()});
    draw();
    EXPECT_EQ(renderer->textureCount(), 2u);
}

// A fade uses its first half to reach the given colour and its second to leave it: at 15 of 60
// frames red is half gone, 255 * 0.5 = 128, and at 45 blue is half there. Through white, the same
// moment gives (255, 128, 128). A cross-fade mixes directly: at a quarter, red is 255 * 0.75 = 191
// and blue 255 * 0.25 = 64. Green stays 0 in both cross-fade cases, which is what keeps the
// backdrop out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionTest,
    ::testing::Values(
        TransitionCase{"fade_first_quarter", Transition::fade(1), 15, {128, 0, 0, 255}},
        TransitionCase{"fade_third_quarter", Transition::fade(1), 45, {0, 0, 128, 255}},
        TransitionCase{
            "fade_through_white", Transition::fade(1, Color3B::white()), 15, {255, 128, 128, 255}},
        TransitionCase{"cross_fade_quarter", Transition::crossFade(1), 15, {191, 0, 64, 255}},
        TransitionCase{"cross_fade_half", Transition::crossFade(1), 30, {128, 0, 128, 255}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace engine
