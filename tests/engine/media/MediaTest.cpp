// Images, labels and particle systems on real files: PNGs drawn by the tests, the build's
// copy of the game's font, particle files written by the tests.

#include "engine/actions/Animate.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/ProgressBar.h"
#include "tests/engine/media/Fixtures.h"

#include <SDL_ttf.h>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {

using testing::TempFolder;
using testing::writePng;
using testing::writeSolidPng;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        setAssetSearchPath({folder.path(), TEST_FONT_DIR});
        textures = std::make_shared<TextureCache>();
        setImageSizeProvider(textures);
        setLogSink([this](LogPriority, const std::string&, const std::string& text) {
            logLines.push_back(text);
        });
    }
    void TearDown() override {
        Director::instance().reset();
        setImageSizeProvider(nullptr);
        setLogSink(nullptr);
        setAssetSearchPath({});
        closeFonts();
    }

    int linesNaming(const std::string& name) const {
        int count = 0;
        for (const std::string& line : logLines)
            count += line.find(name) != std::string::npos;
        return count;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            Director::instance().tick(1.0 / 60.0);
    }

    // Hands the pictures to the cache's decoding threads as the platform does when a scene
    // showing them comes.
    static void decodeAheadAsShown(TextureCache& cache, const std::vector<std::string>& names) {
        Ref<Node> scene = Node::create();
        for (const std::string& name : names)
            scene->addChild(Sprite::create(name));
        cache.decodeAhead({scene.get()});
    }

    TempFolder folder;
    std::shared_ptr<TextureCache> textures;
    std::vector<std::string> logLines;
};

// --- images ------------------------------------------------------------------------------------

TEST_F(MediaTest, DecodedImageKeepsItsSizeAndPixelsInRgbaOrderTopRowFirst) {
    // Red on the top row, blue below; the left column half transparent.
    writePng(folder.file("rows.png"), 3, 2, [](int x, int y) {
        Color4B c = y == 0 ? kRed : kBlue;
        if (x == 0)
            c.a = 128;
        return c;
    });
    Ref<Sprite> sprite = Sprite::create("rows.png");
    EXPECT_TRUE(sprite->hasImage());
    EXPECT_EQ(sprite->contentSize(), Size(3, 2));

    const Bitmap* bitmap = textures->image("rows.png");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixelAt(2, 0), packRgba(255, 0, 0, 255));
    EXPECT_EQ(bitmap->pixelAt(2, 1), packRgba(0, 0, 255, 255));
    EXPECT_EQ(bitmap->pixelAt(0, 1), packRgba(0, 0, 255, 128));
}

TEST_F(MediaTest, FrameAnimationTakesTheSizeOfEachFrame) {
    writeSolidPng(folder.file("wheel1.png"), 10, 10, kRed);
    writeSolidPng(folder.file("wheel2.png"), 40, 30, kBlue);
    Ref<Scene> scene = Scene::create();
    Ref<Sprite> sprite = Sprite::create("wheel1.png");
    scene->addChild(sprite);
    Director::instance().runWithScene(scene);

    sprite->runAction(Animate::create(Animation::create({"wheel1.png", "wheel2.png"}, 0.5f)));
    frames(1);
    EXPECT_EQ(sprite->image(), "wheel1.png");
    EXPECT_EQ(sprite->contentSize(), Size(10, 10));
    frames(30);
    EXPECT_EQ(sprite->image(), "wheel2.png");
    EXPECT_EQ(sprite->contentSize(), Size(40, 30));
}

TEST_F(MediaTest, MissingOrUndecodableImageMeasuresZeroAndIsLoggedOncePerRun) {
    std::ofstream(folder.file("not a picture.png")) << "this is text, not a PNG";
    for (const std::string name : {"nowhere.png", "not a picture.png"}) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 3; ++i) {
            Ref<Sprite> sprite = Sprite::create(name);
            EXPECT_FALSE(sprite->hasImage());
            EXPECT_EQ(sprite->contentSize(), Size(0, 0));
            EXPECT_EQ(textures->image(name), nullptr);
        }
        // A second cache (a restarted platform) does not report the name again.
        TextureCache other;
        EXPECT_FALSE(other.imageSize(name).has_value());
        EXPECT_EQ(linesNaming(name), 1);
    }
}

// Records which bitmaps are destroyed, as the renderer does to release device textures.
class DestroyedBitmaps : public BitmapObserver {
public:
    DestroyedBitmaps() { addBitmapObserver(this); }
    ~DestroyedBitmaps() override { removeBitmapObserver(this); }
    void bitmapDestroyed(uint64_t id) override { ids.push_back(id); }
    std::vector<uint64_t> ids;
};

TEST_F(MediaTest, TrimKeepsNamedImagesAndDropsTheLeastRecentlyUsedPastTheBudget) {
    for (const char* name :
         {"kept.png", "hidden.png", "bar.png", "spark.png", "old1.png", "old2.png", "old3.png"})
        writeSolidPng(folder.file(name), 4, 4, kRed);
    std::ofstream(folder.file("spark.plist"))
        << "<plist><dict><key>maxParticles</key><integer>5</integer>"
           "<key>textureFileName</key><string>spark.png</string></dict></plist>";

    Ref<Scene> after = Scene::create();
    Ref<Node> holder = Node::create();
    after->addChild(holder);
    holder->addChild(Sprite::create("kept.png"));
    Ref<Sprite> hidden = Sprite::create("hidden.png");
    hidden->setVisible(false);
    holder->addChild(hidden);
    after->addChild(ProgressBar::create(Sprite::create("bar.png")));
    after->addChild(ParticleSystem::create("spark.plist"));

    // Room for the four named images and one more.
    constexpr size_t kImageBytes = 4 * 4 * 4;
    TextureCache cache(5 * kImageBytes);
    std::map<std::string, uint64_t> ids;
    for (const char* name :
         {"kept.png", "hidden.png", "bar.png", "spark.png", "old2.png", "old3.png", "old1.png"})
        ids[name] = cache.image(name)->id();
    EXPECT_EQ(cache.bytesHeld(), 7 * kImageBytes);
    DestroyedBitmaps destroyed;
    cache.trim({after.get()});

    for (const char* name : {"kept.png", "hidden.png", "bar.png", "spark.png", "old1.png"})
        EXPECT_TRUE(cache.holds(name)) << name;
    EXPECT_FALSE(cache.holds("old2.png"));
    EXPECT_FALSE(cache.holds("old3.png"));
    EXPECT_EQ(destroyed.ids, (std::vector<uint64_t>{ids["old2.png"], ids["old3.png"]}));
    EXPECT_EQ(cache.bytesHeld(), 5 * kImageBytes);
    // A dropped image keeps its size and is decoded again when it is drawn.
    EXPECT_EQ(cache.imageSize("old2.png"), Size(4, 4));
    EXPECT_NE(cache.image("old2.png"), nullptr);

    // Within the budget nothing goes: a screen left keeps its pictures for its return.
    cache.setBudget(TextureCache::kBudgetBytes);
    cache.trim({});
    for (const char* name : {"kept.png", "old1.png", "old2.png"})
        EXPECT_TRUE(cache.holds(name)) << name;
    EXPECT_EQ(cache.bytesHeld(), 6 * kImageBytes);
}

// A sprite learns its size from the file's header; the pixels come when the image is drawn,
// or, when decoding ahead, from the decoding threads once a scene showing it comes.
TEST_F(MediaTest, SizesComeFromTheHeaderAndPixelsWhenDrawnOrDecodedAhead) {
    writeSolidPng(folder.file("wide.png"), 30, 10, kBlue);
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead);
        TextureCache cache;
        cache.setDecodingAhead(ahead);
        EXPECT_EQ(cache.imageSize("wide.png"), Size(30, 10));
        EXPECT_FALSE(cache.holdsOrDecodes("wide.png")) << "decoded before anything shows it";
        EXPECT_EQ(cache.hasNamesToDecode(), ahead);
        if (ahead) {
            decodeAheadAsShown(cache, {"wide.png"});
            EXPECT_TRUE(cache.holdsOrDecodes("wide.png"));
            EXPECT_FALSE(cache.hasNamesToDecode());
        }
        // Decoded ahead and never drawn, it is still counted once it is done.
        cache.trim({});
        const Bitmap* bitmap = cache.image("wide.png");
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->pixelAt(29, 9), packRgba(0, 0, 255, 255));
        EXPECT_EQ(cache.bytesHeld(), 30u * 10u * 4u);
        if (ahead) {
            // Dropped at a trim and measured again, as a screen visited again does: it is
            // decoded ahead again.
            cache.setBudget(0);
            cache.trim({});
            ASSERT_FALSE(cache.holds("wide.png"));
            cache.imageSize("wide.png");
            EXPECT_TRUE(cache.hasNamesToDecode());
            decodeAheadAsShown(cache, {"wide.png"});
            EXPECT_TRUE(cache.holdsOrDecodes("wide.png"));
        }
    }
}

// Many pictures asked for at once, drawn in another order than they were asked for: each
// comes out whole, whichever thread decoded it.
TEST_F(MediaTest, DecodingAheadGivesEveryPictureItsOwnPixels) {
    constexpr int kPictures = 24;
    auto picture = [](int i) { return std::to_string(i).append(".png"); };
    for (int i = 0; i < kPictures; ++i)
        writeSolidPng(folder.file(picture(i)), 8 + i, 8, {uint8_t(i * 10), 0, 0, 255});
    TextureCache cache;
    cache.setDecodingAhead(true);
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_TRUE(cache.imageSize(picture(i)));
        names.push_back(picture(i));
    }
    decodeAheadAsShown(cache, names);
    for (int i = kPictures - 1; i >= 0; --i) {
        const Bitmap* bitmap = cache.image(picture(i));
        ASSERT_NE(bitmap, nullptr) << i;
        EXPECT_EQ(bitmap->width(), 8 + i);
        EXPECT_EQ(bitmap->pixelAt(7, 7), packRgba(uint8_t(i * 10), 0, 0, 255)) << i;
    }
}

// Of a large picture less is kept where it draws the same: one pixel of a picture of one
// colour (a dimmed backdrop), the visible part of one with empty margins and a border of one
// empty pixel. A picture with one pixel of another colour, one whose margins are narrow, or a
// small one keeps all its pixels. Each keeps its size.
TEST_F(MediaTest, OfALargePictureOnlyWhatItShowsIsKept) {
    constexpr Color4B kDimmed{20, 30, 40, 150};
    constexpr Color4B kEmpty{0, 0, 0, 0};
    writeSolidPng(folder.file("dimmed.png"), 256, 128, kDimmed);
    writePng(folder.file("dotted.png"), 256, 128,
             [](int x, int y) { return x == 200 && y == 100 ? kRed : kDimmed; });
    writePng(folder.file("framed.png"), 256, 128,
             [](int x, int y) { return x >= 40 && x < 100 && y >= 20 && y < 60 ? kRed : kEmpty; });
    writePng(folder.file("narrow.png"), 256, 128,
             [](int x, int) { return x >= 4 ? kRed : kEmpty; });
    writeSolidPng(folder.file("small.png"), 64, 64, kDimmed);
    const struct {
        const char* name;
        Size size;
        int keptWidth, keptHeight;
        Bitmap::Placement placement;
        uint32_t topLeft;
    } cases[] = {
        {"dimmed.png", {256, 128}, 1, 1, {256, 128, 0, 0, 256, 128}, packRgba(20, 30, 40, 150)},
        {"dotted.png", {256, 128}, 256, 128, {256, 128, 0, 0, 256, 128}, packRgba(20, 30, 40, 150)},
        {"framed.png", {256, 128}, 62, 42, {256, 128, 39, 19, 62, 42}, 0},
        {"narrow.png", {256, 128}, 256, 128, {256, 128, 0, 0, 256, 128}, 0},
        {"small.png", {64, 64}, 64, 64, {64, 64, 0, 0, 64, 64}, packRgba(20, 30, 40, 150)},
    };
    for (bool ahead : {false, true})
        for (const auto& picture : cases) {
            SCOPED_TRACE(std::string(picture.name) + (ahead ? " decoded ahead" : ""));
            TextureCache cache;
            cache.setDecodingAhead(ahead);
            EXPECT_EQ(cache.imageSize(picture.name), picture.size);
            decodeAheadAsShown(cache, {picture.name});
            const Bitmap* bitmap = cache.image(picture.name);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width(), int(picture.size.width));
            EXPECT_EQ(bitmap->height(), int(picture.size.height));
            EXPECT_EQ(bitmap->storedWidth(), picture.keptWidth);
            EXPECT_EQ(bitmap->storedHeight(), picture.keptHeight);
            EXPECT_EQ(bitmap->placement(), picture.placement);
            EXPECT_EQ(bitmap->pixelAt(0, 0), picture.topLeft);
            EXPECT_EQ(cache.bytesHeld(),
                      size_t(picture.keptWidth) * size_t(picture.keptHeight) * 4);
            EXPECT_EQ(cache.imageSize(picture.name), picture.size);
        }
    // Read in the picture's own coordinates, the kept pixels are where they were.
    TextureCache cache;
    cache.imageSize("framed.png");
    const Bitmap* framed = cache.image("framed.png");
    for (auto [x, y, inBox] : {std::tuple{40, 20, true},
                               {99, 59, true},
                               {39, 20, false},
                               {100, 59, false},
                               {200, 100, false}})
        EXPECT_EQ(framed->pixelAt(x, y), inBox ? packRgba(255, 0, 0, 255) : 0u) << x << ", " << y;
    EXPECT_EQ(cache.image("dimmed.png")->pixelAt(255, 127), packRgba(20, 30, 40, 150));
}

// The header promised a picture the body does not hold: the size stands, nothing is drawn,
// and the file is named once.
TEST_F(MediaTest, PictureWithABrokenBodyKeepsItsHeaderSizeAndDrawsNothing) {
    writeSolidPng(folder.file("whole.png"), 16, 12, kRed);
    std::string bytes;
    ASSERT_TRUE(readAsset("whole.png", bytes));
    std::ofstream(folder.file("broken.png"), std::ios::binary) << bytes.substr(0, 40);
    for (bool ahead : {false, true}) {
        TextureCache cache;
        cache.setDecodingAhead(ahead);
        EXPECT_EQ(cache.imageSize("broken.png"), Size(16, 12));
        decodeAheadAsShown(cache, {"broken.png"});
        EXPECT_EQ(cache.image("broken.png"), nullptr);
        EXPECT_EQ(cache.image("broken.png"), nullptr);
    }
    EXPECT_EQ(linesNaming("broken.png"), 1);
}

// --- labels ------------------------------------------------------------------------------------

TEST_F(MediaTest, LabelMeasuresItsRenderedTextAndGrowsByTheOutline) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((std::string(TEST_FONT_DIR) + "/arial.ttf").c_str(), 32);
    ASSERT_NE(font, nullptr);
    int width = 0, height = 0;
    TTF_SizeUTF8(font, "42%", &width, &height);
    TTF_CloseFont(font);
    TTF_Quit();

    Ref<Label> label = Label::create("42%", "arial.ttf", 32);
    EXPECT_EQ(label->contentSize(), Size(float(width), float(height)));
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));

    label->setOutline({0, 0, 0, 255}, 3);
    EXPECT_EQ(label->contentSize(), Size(float(width + 6), float(height + 6)));

    const uint64_t before = label->bitmap()->id();
    label->setString("100%");
    EXPECT_GT(label->contentSize().width, float(width + 6));
    EXPECT_NE(label->bitmap()->id(), before);

    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_EQ(label->bitmap(), nullptr);
}

TEST_F(MediaTest, LabelDrawsFillInsideItsOutline) {
    Ref<Label> label = Label::create("I", "arial.ttf", 60);
    label->setTextColor({255, 255, 0, 255});
    label->setOutline({0, 0, 255, 255}, 4);
    const Bitmap& bitmap = *label->bitmap();
    // Along the middle row, from the left: clear, outline, fill, outline, clear.
    const int y = bitmap.height() / 2;
    std::string runs;
    for (int x = 0; x < bitmap.width(); ++x) {
        const uint32_t p = bitmap.pixelAt(x, y);
        const char kind = p >> 24 < 128                              ? '.'
                          : p == packRgba(255, 255, 0, 255)          ? 'F'
                          : (p & 0xffffff) == packRgba(0, 0, 255, 0) ? 'O'
                                                                     : '~';
        if (kind != '~' && (runs.empty() || runs.back() != kind))
            runs += kind;
    }
    EXPECT_EQ(runs, ".OFO.");
}

TEST_F(MediaTest, LabelWithMissingFontMeasuresZeroAndIsLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        Ref<Label> label = Label::create("hello", "no such font.ttf", 20);
        EXPECT_EQ(label->contentSize(), Size(0, 0));
        EXPECT_EQ(label->bitmap(), nullptr);
    }
    EXPECT_EQ(linesNaming("no such font.ttf"), 1);
}

// --- particle systems --------------------------------------------------------------------------

// Particles that never move: born at the source, living 10 s, 60 per second.
void writeStillParticles(const TempFolder& folder, const std::string& name) {
    std::ofstream(folder.file(name)) << "<plist><dict>"
                                        "<key>maxParticles</key><integer>100</integer>"
                                        "<key>particleLifespan</key><real>10</real>"
                                        "<key>emissionRate</key><real>60</real>"
                                        "<key>startParticleSize</key><real>8</real>"
                                        "<key>sourcePositionx</key><real>12</real>"
                                        "<key>sourcePositiony</key><real>34</real>"
                                        "<key>textureFileName</key><string>dot.png</string>"
                                        "</dict></plist>";
}

// Systems made from one file share its definition; a file changed on disk is read again.
TEST_F(MediaTest, ParticleFilesAreParsedOnceAndShared) {
    writeStillParticles(folder, "still.plist");
    Ref<ParticleSystem> first = ParticleSystem::create("still.plist");
    Ref<ParticleSystem> second = ParticleSystem::create("still.plist");
    EXPECT_EQ(&first->emitter().definition(), &second->emitter().definition());
    EXPECT_EQ(first->emitter().capacity(), 100);

    std::ofstream(folder.file("still.plist"))
        << "<plist><dict><key>maxParticles</key><integer>7</integer></dict></plist>";
    EXPECT_EQ(ParticleSystem::create("still.plist")->emitter().capacity(), 7);
    EXPECT_EQ(first->emitter().capacity(), 100);
}

// A one-shot system made stopped waits for its start, bursts, and leaves its parent once its
// last particle has died; one left to the game stays.
TEST_F(MediaTest, FinishedOneShotSystemRemovesItselfWhenAskedTo) {
    std::ofstream(folder.file("burst.plist")) << "<plist><dict>"
                                                 "<key>maxParticles</key><integer>10</integer>"
                                                 "<key>duration</key><real>0.1</real>"
                                                 "<key>particleLifespan</key><real>0.5</real>"
                                                 "<key>emissionRate</key><real>60</real>"
                                                 "</dict></plist>";
    Ref<Scene> scene = Scene::create();
    Director::instance().runWithScene(scene);
    Ref<ParticleSystem> removing =
        ParticleSystem::create("burst.plist", ParticlePositionType::Free, EmitterStart::Stopped);
    removing->setAutoRemoveOnFinish(true);
    Ref<ParticleSystem> staying = ParticleSystem::create("burst.plist");
    scene->addChild(removing);
    scene->addChild(staying);
    frames(120);
    EXPECT_EQ(removing->parent(), scene.get()) << "not started yet";
    removing->resetSystem();
    frames(10);
    EXPECT_GT(removing->emitter().particleCount(), 0);
    frames(60);
    EXPECT_EQ(removing->parent(), nullptr);
    EXPECT_EQ(staying->parent(), scene.get());
}

// World positions of the live particles, as the renderer draws them.
std::vector<Vec2> worldPositions(const ParticleSystem& system) {
    std::vector<Vec2> points;
    const Affine world = system.nodeToWorldTransform();
    for (const Particle& particle : system.emitter().particles())
        points.push_back(world.apply(particle.position));
    return points;
}

struct MoveCase {
    ParticlePositionType type;
    Vec2 firstParticleAfterMove; // the node moves from (100, 100) to (300, 100)
};

class ParticleMoveTest : public MediaTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ParticleMoveTest, ParticlesStayInTheWorldOrFollowTheNode) {
    writeSolidPng(folder.file("dot.png"), 4, 4, kRed);
    writeStillParticles(folder, "still.plist");
    Ref<Scene> scene = Scene::create();
    Ref<Node> parent = Node::create();
    parent->setScale(2); // the emitter's units are the node's: a scaled parent must not matter
    parent->setPosition(0, 0);
    scene->addChild(parent);
    Ref<ParticleSystem> system = ParticleSystem::create("still.plist", GetParam().type);
    EXPECT_EQ(system->position(), Vec2(12, 34));
    system->setPosition(50, 50); // (100, 100) in the world
    parent->addChild(system);
    Director::instance().runWithScene(scene);

    frames(1); // 60 particles a second: one per frame
    ASSERT_EQ(system->emitter().particleCount(), 1);
    EXPECT_EQ(worldPositions(*system)[0], Vec2(100, 100));

    system->setPosition(150, 50);
    frames(1);
    ASSERT_EQ(system->emitter().particleCount(), 2);
    const Vec2 first = worldPositions(*system)[0]; // no particle died: birth order
    EXPECT_NEAR(first.x, GetParam().firstParticleAfterMove.x, 1e-3);
    EXPECT_NEAR(first.y, GetParam().firstParticleAfterMove.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(PositionTypes, ParticleMoveTest,
                         ::testing::Values(MoveCase{ParticlePositionType::Free, {100, 100}},
                                           MoveCase{ParticlePositionType::Relative, {300, 100}}));

TEST_F(MediaTest, ParticleSystemRunsOnlyInTheRunningSceneAndStopsAndResets) {
    writeSolidPng(folder.file("dot.png"), 4, 4, kRed);
    writeStillParticles(folder, "still.plist");
    textures->setDecodingAhead(true);
    Ref<ParticleSystem> system = ParticleSystem::create("still.plist");
    // Its texture is among the pictures of the scene that shows it, decoded when it comes.
    textures->decodeAhead({system.get()});
    EXPECT_TRUE(textures->holdsOrDecodes("dot.png"));

    Ref<Scene> scene = Scene::create();
    scene->addChild(system);
    frames(5); // not in the running scene: nothing happens
    EXPECT_EQ(system->emitter().particleCount(), 0);

    Director::instance().runWithScene(scene);
    frames(10);
    EXPECT_EQ(system->emitter().particleCount(), 10);

    system->stopSystem();
    frames(10);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->emitter().particleCount(), 10); // live ones live on

    system->resetSystem();
    EXPECT_EQ(system->emitter().particleCount(), 0);
    frames(3);
    EXPECT_EQ(system->emitter().particleCount(), 3);
}

TEST_F(MediaTest, ParticleSystemCreatedStoppedWaitsForReset) {
    writeStillParticles(folder, "still.plist");
    Ref<Scene> scene = Scene::create();
    Ref<ParticleSystem> system =
        ParticleSystem::create("still.plist", ParticlePositionType::Free, EmitterStart::Stopped);
    scene->addChild(system);
    Director::instance().runWithScene(scene);
    frames(10);
    EXPECT_EQ(system->emitter().particleCount(), 0);
    system->resetSystem();
    frames(2);
    EXPECT_EQ(system->emitter().particleCount(), 2);
}

} // namespace
} // namespace engine
