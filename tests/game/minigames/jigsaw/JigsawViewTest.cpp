#include "game/minigames/jigsaw/JigsawView.h"

#include "engine/core/Random.h"
#include "engine/media/Bitmap.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/minigames/jigsaw/JigsawPuzzles.h"
#include "tests/game/support/GameTest.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using namespace engine;
using game_testing::GameTest;
using game_testing::kPraiseVoices;

std::string pieceImage(int vehicle, int image, const char* suffix = "") {
    return "Jigsaw_UseItms_" + std::to_string(vehicle) + "_" + std::to_string(image) + suffix +
           ".png";
}

// The sub-level screen the exit popup leaves for: a plain scene we can recognise.
Ref<Scene> subLevelStandIn() {
    Ref<Scene> scene = Scene::create();
    scene->setName("sub-level");
    return scene;
}

class JigsawTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerScreen(GameScreen::SubLevel, &subLevelStandIn);
        seedRandom(7);
    }
    void TearDown() override {
        registerScreen(GameScreen::SubLevel, nullptr);
        GameTest::TearDown();
    }

    // The activity pushes the jigsaw of a vehicle over itself, as the building scenes do.
    JigsawView* open(int vehicle) {
        activity = Scene::create();
        activity->setName("activity");
        run(activity);
        WhichTruck = vehicle;
        director().pushScene(JigsawView::createScene());
        frames(1);
        jigsaw = screen<JigsawView>();
        return jigsaw;
    }

    // Lets the first thumbnails (up to ten pieces' delays) fade in completely.
    void letThumbnailsIn() { advance(1.6); }

    bool offered(int k) const {
        return jigsaw->thumbnail(k)->isVisible() && jigsaw->thumbnail(k)->opacity() == 255;
    }
    std::vector<int> offeredPieces() const {
        std::vector<int> pieces;
        for (int k = 1; k <= jigsaw->partCount(); ++k)
            if (offered(k))
                pieces.push_back(k);
        return pieces;
    }

    Vec2 thumbnailAt(int k) const { return onScreen(jigsaw->thumbnail(k)); }
    // The middle of place k, where a child would drop its piece.
    Vec2 placeAt(int k) const { return onScreen(jigsaw->place(k)); }

    // Whether a piece let go at a point (scene space) lands on place k: the probe, centred
    // under the finger, overlaps the place.
    bool landsOn(int k, Vec2 at) const {
        const Vec2 local = jigsaw->convertToNodeSpace(at);
        const Size probe = jigsaw->probe()->contentSize();
        const Rect probeBox(local.x - probe.width / 2, local.y - probe.height / 2, probe.width,
                            probe.height);
        return probeBox.intersects(jigsaw->place(k)->boundingBox());
    }

    // Drags piece k from its thumbnail to a point and lets the busy lock pass.
    void dragPieceTo(int k, Vec2 to) {
        drag(thumbnailAt(k), to, 10);
        advance(JigsawView::kBusyLockSeconds + 0.05);
    }

    bool isPlaced(int k) const {
        const Sprite* place = jigsaw->place(k);
        return place->isVisible() && place->opacity() == 255 && !jigsaw->thumbnail(k)->isVisible();
    }

    size_t timesPlayed(const std::string& file) const {
        return static_cast<size_t>(
            std::count_if(sounds->entries().begin(), sounds->entries().end(), [&](const auto& e) {
                return e.kind == AudioLogEntry::Kind::EffectPlay && e.file == file;
            }));
    }
    const AudioLogEntry* lastPlayed(const std::string& file) const {
        for (auto e = sounds->entries().rbegin(); e != sounds->entries().rend(); ++e)
            if (e->kind == AudioLogEntry::Kind::EffectPlay && e->file == file)
                return &*e;
        return nullptr;
    }

    Ref<Scene> activity;
    JigsawView* jigsaw = nullptr;
};

// --- the whole puzzle, for every vehicle ------------------------------------------------------

struct VehicleCase {
    int vehicle;
    int pieces;
    std::vector<std::vector<int>> sharedImages; // pieces cut from one image
    std::vector<int> spinning;
    int looping;
};

const VehicleCase kVehicles[] = {
    {1, 7, {}, {}, 7},
    {2, 7, {}, {}, 7},
    {3, 5, {{4, 5}}, {4, 5}, 0},
    {4, 8, {}, {}, 8},
    {5, 7, {{5, 6, 7}}, {5, 6, 7}, 0},
    {6, 8, {}, {}, 8},
    {7, 7, {}, {}, 7},
    {8, 5, {}, {}, 5},
    {9, 7, {{5, 6, 7}}, {5, 6, 7}, 0},
    {10, 10, {{7, 8, 9, 10}}, {7, 8, 9, 10}, 0},
    {11, 7, {}, {}, 7},
    {12, 6, {{5, 6}}, {5, 6}, 0},
    {13, 5, {}, {5}, 0},
    {14, 8, {{4, 7}, {6, 8}}, {4, 6, 7, 8}, 0},
    {15, 8, {}, {}, 8},
    {16, 7, {{5, 6, 7}}, {5, 6, 7}, 0},
};

void PrintTo(const VehicleCase& c, std::ostream* out) {
    *out << "vehicle " << c.vehicle;
}

class JigsawVehicleTest : public JigsawTest, public ::testing::WithParamInterface<VehicleCase> {};

// Every offered piece is first dropped on each other place it does not reach (it must fly
// back), then on its own place (it must snap in); the finale follows and the scene pops back
// to the activity about 12.5 s after the last piece.
TEST_P(JigsawVehicleTest, SolvesAndDrivesOffThenPopsBack) {
    const VehicleCase& c = GetParam();
    ASSERT_NE(open(c.vehicle), nullptr);
    ASSERT_EQ(jigsaw->partCount(), c.pieces);
    for (const std::vector<int>& group : c.sharedImages)
        for (int k : group)
            EXPECT_EQ(jigsaw->place(k)->image(), jigsaw->place(group[0])->image()) << k;
    letThumbnailsIn();
    EXPECT_EQ(jigsaw->silhouette()->opacity(), 255);

    int siblingMisses = 0;
    while (jigsaw->placedCount() < c.pieces) {
        const std::vector<int> pieces = offeredPieces();
        ASSERT_FALSE(pieces.empty())
            << "nothing offered with " << jigsaw->placedCount() << " pieces placed";
        EXPECT_LE(pieces.size(), 3u);
        const int k = pieces.front();
        for (int j = 1; j <= c.pieces; ++j) {
            if (j == k || landsOn(k, placeAt(j)))
                continue;
            dragPieceTo(k, placeAt(j));
            ASSERT_FALSE(isPlaced(k)) << "piece " << k << " snapped onto place " << j;
            ASSERT_TRUE(offered(k)) << "piece " << k << " is back on the panel";
            siblingMisses += jigsaw->place(j)->image() == jigsaw->place(k)->image();
        }
        const int placedBefore = jigsaw->placedCount();
        ASSERT_TRUE(landsOn(k, placeAt(k)));
        dragPieceTo(k, placeAt(k));
        ASSERT_TRUE(isPlaced(k)) << "piece " << k;
        EXPECT_EQ(jigsaw->placedCount(), placedBefore + 1);
        if (jigsaw->placedCount() < c.pieces)
            letThumbnailsIn();
    }
    if (!c.sharedImages.empty()) {
        EXPECT_GT(siblingMisses, 0) << "pieces of one image were tried on each other's places";
    }

    // The last piece was let go 0.65 s ago and settled 0.3 s after the drop.
    advance(1.2); // 1.5 s after it settled the engine starts
    const AudioLogEntry* engineSound = lastPlayed("TruckStartSound.mp3");
    ASSERT_NE(engineSound, nullptr);
    EXPECT_TRUE(engineSound->loop);
    EXPECT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));

    advance(3.0); // 2 s later the drive-off, and 1 s into it the finale
    std::vector<float> turns;
    for (int k : c.spinning)
        turns.push_back(jigsaw->place(k)->rotation());
    std::set<std::string> frameImages;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (c.looping)
            frameImages.insert(jigsaw->place(c.looping)->image());
    }
    for (size_t i = 0; i < c.spinning.size(); ++i)
        EXPECT_GT(jigsaw->place(c.spinning[i])->rotation(), turns[i]) << c.spinning[i];
    if (c.looping) {
        const int image = c.looping; // the looping pieces have their own image
        EXPECT_EQ(frameImages, (std::set<std::string>{pieceImage(c.vehicle, image),
                                                      pieceImage(c.vehicle, image, "_2")}))
            << "the looping piece shows both frames";
    }
    EXPECT_GT(jigsaw->puzzleLayer()->positionX(), 0) << "the vehicle drives to the right";
    EXPECT_LT(jigsaw->silhouette()->opacity(), 255);

    advance(7.25); // 12.3 s after it settled: still driving
    EXPECT_EQ(screen<JigsawView>(), jigsaw);
    advance(0.4);
    EXPECT_EQ(director().runningScene(), activity.get()) << "popped back to the activity";
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
}

INSTANTIATE_TEST_SUITE_P(AllVehicles, JigsawVehicleTest, ::testing::ValuesIn(kVehicles),
                         [](const auto& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle);
                         });

// --- the art ---------------------------------------------------------------------------------

class JigsawArtTest : public JigsawTest, public ::testing::WithParamInterface<VehicleCase> {};

uint8_t alphaAt(const Bitmap& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return static_cast<uint8_t>(image.pixelAt(x, y) >> 24);
}

// A piece at its place lies on its own grey shape, and together the pieces cover the whole
// silhouette: every solid pixel of a piece falls on a solid pixel of the silhouette, and every
// solid pixel of the silhouette lies under some piece.
TEST_P(JigsawArtTest, PiecesCoverTheirSilhouetteExactly) {
    const JigsawPuzzle& puzzle = *jigsawPuzzle(GetParam().vehicle);
    const Bitmap* silhouette = textures->image(puzzle.silhouette);
    ASSERT_NE(silhouette, nullptr) << puzzle.silhouette;
    const float left = puzzle.silhouettePosition.x - static_cast<float>(silhouette->width()) / 2;
    const float top = puzzle.silhouettePosition.y + static_cast<float>(silhouette->height()) / 2;
    std::vector<bool> covered(static_cast<size_t>(silhouette->width() * silhouette->height()));

    for (size_t k = 0; k < puzzle.pieces.size(); ++k) {
        const JigsawPiece& piece = puzzle.pieces[k];
        const Bitmap* image = textures->image(piece.image);
        ASSERT_NE(image, nullptr) << piece.image;
        const float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
        int solid = 0, offShape = 0;
        for (int j = 0; j < image->height(); ++j) {
            for (int i = 0; i < image->width(); ++i) {
                const uint8_t alpha = alphaAt(*image, i, j);
                if (alpha == 0)
                    continue;
                const float x =
                    piece.place.x + (static_cast<float>(i) + 0.5f - w / 2) * piece.scale;
                const float y =
                    piece.place.y + (h / 2 - static_cast<float>(j) - 0.5f) * piece.scale;
                const int u = static_cast<int>(std::floor(x - left));
                const int v = static_cast<int>(std::floor(top - y));
                // The silhouette pixels this pixel of the piece is drawn over.
                const float half = piece.scale / 2 - 0.01f;
                for (int cv = static_cast<int>(std::floor(top - y - half));
                     cv <= static_cast<int>(std::floor(top - y + half)); ++cv)
                    for (int cu = static_cast<int>(std::floor(x - left - half));
                         cu <= static_cast<int>(std::floor(x - left + half)); ++cu)
                        if (cu >= 0 && cv >= 0 && cu < silhouette->width() &&
                            cv < silhouette->height())
                            covered[static_cast<size_t>(cv * silhouette->width() + cu)] = true;
                if (alpha >= 128) {
                    ++solid;
                    offShape += alphaAt(*silhouette, u, v) < 128;
                }
            }
        }
        // A piece drawn at another scale than its image is resampled: a few edge pixels differ.
        const int allowed = piece.scale == 1.0f ? 0 : solid / 100;
        EXPECT_LE(offShape, allowed) << "piece " << k + 1 << " of " << solid << " solid pixels";
    }
    int solidShadow = 0, bare = 0;
    for (int v = 0; v < silhouette->height(); ++v)
        for (int u = 0; u < silhouette->width(); ++u)
            if (alphaAt(*silhouette, u, v) >= 128) {
                ++solidShadow;
                bare += !covered[static_cast<size_t>(v * silhouette->width() + u)];
            }
    EXPECT_LE(bare, solidShadow / 200) << "silhouette pixels no piece covers";
}

INSTANTIATE_TEST_SUITE_P(AllVehicles, JigsawArtTest, ::testing::ValuesIn(kVehicles),
                         [](const auto& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle);
                         });

// --- the panel and the places -------------------------------------------------------------------

TEST_F(JigsawTest, LaysOutPanelThumbnailsAndHiddenPlaces) {
    open(5);
    EXPECT_EQ(jigsaw->panel()->position(), Vec2(81 - 130, 391));
    const float slotY[3] = {584, 394, 189};
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(jigsaw->slotMarker(s)->position(), Vec2(84 - 130, slotY[s - 1]));
        EXPECT_LT(jigsaw->slotMarker(s)->localZOrder(), jigsaw->panel()->localZOrder());
    }
    for (int k = 1; k <= jigsaw->partCount(); ++k) {
        const Sprite* thumb = jigsaw->thumbnail(k);
        const Sprite* slot = jigsaw->slotMarker((k - 1) % 3 + 1);
        EXPECT_EQ(thumb->position(), slot->position()) << k;
        EXPECT_FLOAT_EQ(thumb->boundingBox().size.width, slot->contentSize().width) << k;
        EXPECT_EQ(jigsaw->dragPiece(k)->position(), JigsawView::kParkPosition);
        EXPECT_FALSE(jigsaw->place(k)->isVisible());
        EXPECT_EQ(jigsaw->place(k)->opacity(), 150);
    }
    EXPECT_EQ(jigsaw->menuButton()->position(), Vec2(1080, 656));
    EXPECT_FLOAT_EQ(jigsaw->scaleX(), 0.8f);
    EXPECT_EQ(jigsaw->anchorPoint(), Vec2(0.5f, 0));

    // The places pulse between two greys, half a second each way (from white at first).
    advance(0.6);
    int darkest = 255, lightest = 0;
    for (int frame = 0; frame < 75; ++frame) {
        frames(1);
        darkest = std::min<int>(darkest, jigsaw->place(1)->color().r);
        lightest = std::max<int>(lightest, jigsaw->place(1)->color().r);
    }
    EXPECT_EQ(darkest, 100);
    EXPECT_EQ(lightest, 200);
}

TEST_F(JigsawTest, OffersThreePiecesAtATimeWithTheirEntrySound) {
    open(10);
    advance(0.45);
    // Piece k waits k tenths of a second: 1 to 3 have started, the rest stay dark.
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3"), 3u);
    letThumbnailsIn();
    EXPECT_EQ(offeredPieces(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3"), 3u) << "one entry sound per piece";

    dragPieceTo(2, placeAt(2));
    EXPECT_EQ(offeredPieces(), (std::vector<int>{1, 3}));
    dragPieceTo(3, placeAt(3));
    EXPECT_EQ(offeredPieces(), (std::vector<int>{1}));
    dragPieceTo(1, placeAt(1));
    letThumbnailsIn();
    EXPECT_EQ(offeredPieces(), (std::vector<int>{4, 5, 6}));
}

// With five pieces the last group is two: the panel offers 4 and 5, and placing 4 plays the
// entry sound again on 5, which stays on offer.
TEST_F(JigsawTest, LastGroupOfTwoReplaysTheEntryOfTheRemainingPiece) {
    open(3);
    letThumbnailsIn();
    for (int k = 1; k <= 3; ++k)
        dragPieceTo(k, placeAt(k));
    letThumbnailsIn();
    ASSERT_EQ(offeredPieces(), (std::vector<int>{4, 5}));

    sounds->clearEntries();
    dragPieceTo(4, placeAt(4));
    advance(0.6);
    EXPECT_EQ(timesPlayed("Tool Entry & Exit 1.mp3"), 1u);
    EXPECT_EQ(offeredPieces(), (std::vector<int>{5}));
    dragPieceTo(5, placeAt(5));
    EXPECT_EQ(jigsaw->placedCount(), 5);
    EXPECT_EQ(timesPlayed("ending particle.mp3"), 1u);
}

TEST_F(JigsawTest, DropOffThePlaceFliesBackAndCanBeDraggedAgainAfterTheLock) {
    open(1);
    letThumbnailsIn();
    const Vec2 slot = jigsaw->thumbnail(2)->position();
    const Vec2 nowhere{900, 700};
    ASSERT_FALSE(landsOn(2, nowhere));

    drag(thumbnailAt(2), nowhere, 10);
    EXPECT_FALSE(jigsaw->place(2)->isVisible());
    EXPECT_TRUE(sounds->isEffectPlaying("Panel Exit.mp3"));
    const Vec2 dropped = jigsaw->dragPiece(2)->position();
    advance(0.45);
    EXPECT_FALSE(jigsaw->thumbnail(2)->isVisible()) << "still flying back";
    EXPECT_LT((jigsaw->dragPiece(2)->position() - slot).length(), (dropped - slot).length() / 2)
        << "on its way to its slot";
    touchDown(thumbnailAt(1));
    EXPECT_FALSE(jigsaw->isDragging()) << "busy for 0.6 s after a drop";
    touchUp(thumbnailAt(1));
    advance(0.1);
    EXPECT_TRUE(jigsaw->thumbnail(2)->isVisible());
    EXPECT_EQ(jigsaw->thumbnail(2)->position(), slot) << "back in its own slot";
    EXPECT_EQ(jigsaw->dragPiece(2)->position(), JigsawView::kParkPosition);

    advance(0.1);
    dragPieceTo(2, placeAt(2));
    EXPECT_TRUE(isPlaced(2));
}

TEST_F(JigsawTest, ThumbnailFadingInCannotBePicked) {
    open(1);
    advance(0.35); // piece 1 started fading in at 0.1 s
    const Sprite* thumb = jigsaw->thumbnail(1);
    ASSERT_GT(thumb->opacity(), 0);
    ASSERT_LT(thumb->opacity(), 255);
    touchDown(thumbnailAt(1));
    EXPECT_FALSE(jigsaw->isDragging());
    touchUp(thumbnailAt(1));

    advance(0.3); // 0.65 s: fully in
    ASSERT_EQ(thumb->opacity(), 255);
    touchDown(thumbnailAt(1));
    EXPECT_EQ(jigsaw->draggedPart(), 1);
    EXPECT_TRUE(jigsaw->place(1)->isVisible()) << "its place shows while it is dragged";
    EXPECT_TRUE(sounds->isEffectPlaying("FruteTap.mp3"));
}

TEST_F(JigsawTest, PlacingPraisesWithABurstAndAVoice) {
    open(1);
    letThumbnailsIn();
    sounds->clearEntries();
    drag(thumbnailAt(1), placeAt(1), 10);
    EXPECT_EQ(timesPlayed("tool_particle.mp3"), 1u);
    size_t voices = 0;
    for (const char* voice : kPraiseVoices)
        voices += timesPlayed(voice);
    EXPECT_EQ(voices, 1u);
    int bursts = 0;
    for (int n = 0; n < 4; ++n) {
        const ParticleSystem* burst = jigsaw->praiseParticle(n);
        if (burst->isActive()) {
            ++bursts;
            EXPECT_EQ(burst->position(), jigsaw->place(1)->position());
        }
    }
    EXPECT_EQ(bursts, 1);
}

// The praise's two draws map to the burst (0 toolComplete, 1-3 the jigsaw's own) and to the
// voice, in the order the praise list gives.
TEST_F(JigsawTest, PraiseDrawsItsBurstAndVoice) {
    open(1);
    const char* bursts[] = {"toolComplete.plist", "Jigsaw_ToolParticle_1.plist",
                            "Jigsaw_ToolParticle_2.plist", "Jigsaw_ToolParticle_3.plist"};
    std::set<int> burstsSeen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        const int burst = engine::random(0, 3);
        const int voice = engine::random(1, 12);
        seedRandom(seed);
        for (int n = 0; n < 4; ++n)
            jigsaw->praiseParticle(n)->stopSystem();
        sounds->clearEntries();
        const Vec2 at{300.0f + static_cast<float>(seed), 400};
        jigsaw->Tool_Complete_Particle(at, false);
        ASSERT_EQ(sounds->entries().size(), 2u);
        EXPECT_EQ(sounds->entries()[0].file, "tool_particle.mp3");
        EXPECT_EQ(sounds->entries()[1].file, kPraiseVoices[voice - 1]);
        const ParticleSystem* system = jigsaw->praiseParticle(burst);
        EXPECT_EQ(system->plistFile(), bursts[burst]);
        EXPECT_TRUE(system->isActive());
        EXPECT_EQ(system->position(), at);
        burstsSeen.insert(burst);
    }
    EXPECT_EQ(burstsSeen.size(), 4u);

    sounds->clearEntries();
    jigsaw->Tool_Complete_Particle({0, 0}, true);
    ASSERT_EQ(sounds->entries().size(), 1u);
    EXPECT_EQ(sounds->entries()[0].file, "ending particle.mp3");
    EXPECT_TRUE(jigsaw->fallingStars()->isActive());
}

TEST_F(JigsawTest, FallingStarsAreChosenWhenTheSceneIsMade) {
    WhichTruck = 1;
    std::set<std::string> files;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seedRandom(seed);
        const int draw = engine::random(1, 2);
        seedRandom(seed);
        Ref<JigsawView> view = JigsawView::create();
        const std::string file = view->fallingStars()->plistFile();
        EXPECT_EQ(file, draw == 1 ? "Pfallingstar2.plist" : "fallingstar.plist");
        EXPECT_FALSE(view->fallingStars()->isActive()) << "waits for the finished puzzle";
        EXPECT_EQ(view->fallingStars()->position(), Vec2(512, 500));
        files.insert(file);
    }
    EXPECT_EQ(files.size(), 2u);
}

// Vehicle 9's fourth piece has names of its own; vehicle 14's big wheel is its small wheel's
// image drawn 1.35 times larger, on its place, under the finger and after it settles.
TEST_F(JigsawTest, PiecesWithTheirOwnNamesAndScale) {
    WhichTruck = 9;
    Ref<JigsawView> truck = JigsawView::create();
    EXPECT_EQ(truck->place(4)->image(), "Jigsaw_UseItms_9_4_1.png");
    EXPECT_EQ(truck->thumbnail(4)->image(), "Jigsaw_Thumb_9_4_1.png");
    for (int k : {5, 6, 7})
        EXPECT_EQ(truck->place(k)->image(), pieceImage(9, 5)) << k;

    open(14);
    EXPECT_EQ(jigsaw->place(7)->image(), pieceImage(14, 4));
    EXPECT_FLOAT_EQ(jigsaw->place(7)->scaleX(), 1.35f);
    EXPECT_FLOAT_EQ(jigsaw->place(4)->scaleX(), 1.0f);
    for (int k = 1; k <= 6; ++k) {
        letThumbnailsIn();
        dragPieceTo(k, placeAt(k));
    }
    letThumbnailsIn();
    touchDown(thumbnailAt(7));
    EXPECT_FLOAT_EQ(jigsaw->dragPiece(7)->scaleX(), 1.35f);
    touchMove(placeAt(7));
    touchUp(placeAt(7));
    advance(0.4);
    EXPECT_TRUE(isPlaced(7));
    EXPECT_FLOAT_EQ(jigsaw->place(7)->scaleX(), 1.35f);
}

// --- no puzzle ---------------------------------------------------------------------------------

class JigsawNoPuzzleTest : public JigsawTest, public ::testing::WithParamInterface<int> {};

TEST_P(JigsawNoPuzzleTest, OffersNothingAndOnlyThePopupWorks) {
    open(GetParam());
    ASSERT_NE(jigsaw, nullptr);
    EXPECT_EQ(jigsaw->partCount(), 0);
    advance(2);
    for (int s = 1; s <= 3; ++s)
        tap(onScreen(jigsaw->slotMarker(s)));
    EXPECT_FALSE(jigsaw->isDragging());
    advance(20);
    EXPECT_EQ(director().runningScene()->children().front().get(), jigsaw) << "stays";

    backKey();
    advance(0.3);
    EXPECT_TRUE(jigsaw->popup()->isOpen());
    EXPECT_FLOAT_EQ(jigsaw->popup()->scaleX(), 1.0f);
    tap(onScreen(jigsaw->popup()->yesButton()));
    advance(1.2);
    EXPECT_EQ(director().runningScene()->name(), "sub-level");
}

INSTANTIATE_TEST_SUITE_P(OutsideOneToSixteen, JigsawNoPuzzleTest, ::testing::Values(0, 17, -3));

// --- the popup and the back key -----------------------------------------------------------------

TEST_F(JigsawTest, MenuAndBackKeyToggleThePopup) {
    open(2);
    letThumbnailsIn();
    tap(onScreen(jigsaw->menuButton()));
    EXPECT_TRUE(jigsaw->popup()->isOpen());
    advance(0.3);
    EXPECT_FLOAT_EQ(jigsaw->popup()->scaleX(), 1.0f);
    tap(thumbnailAt(1));
    EXPECT_FALSE(jigsaw->isDragging()) << "the open popup takes every touch";

    backKey();
    EXPECT_FALSE(jigsaw->popup()->isOpen());
    advance(0.3);
    EXPECT_FLOAT_EQ(jigsaw->popup()->scaleX(), 0.0f);
    backKey();
    EXPECT_TRUE(jigsaw->popup()->isOpen());
    advance(0.3);
    tap(onScreen(jigsaw->popup()->noButton()));
    EXPECT_FALSE(jigsaw->popup()->isOpen());
    EXPECT_EQ(lastPlayed("FruteTap.mp3")->time, director().gameTime()) << "the popup's tap";
}

TEST_F(JigsawTest, BannerRoomIsSetEveryFrame) {
    open(1);
    jigsaw->setScaleY(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(jigsaw->scaleY(), 1.0f) << "no banner: full height";
}

// --- mended faults ------------------------------------------------------------------------------

// A tap on a thumbnail, without a move, is tested where it was made: the piece does not snap
// onto a place that covers the point of an earlier drop.
TEST_F(JigsawTest, TapWithoutMoveIsTestedAtTheTap) {
    open(1);
    letThumbnailsIn();
    // Piece 1 let go on piece 3's place, which piece 1's place does not reach.
    ASSERT_FALSE(landsOn(1, placeAt(3)));
    dragPieceTo(1, placeAt(3));
    ASSERT_FALSE(isPlaced(1));
    EXPECT_EQ(jigsaw->probe()->position(), JigsawView::kParkPosition) << "parked after a drop";

    tap(thumbnailAt(3));
    advance(JigsawView::kBusyLockSeconds + 0.05);
    EXPECT_FALSE(isPlaced(3)) << "a tap on the panel is no drop on the silhouette";
    EXPECT_TRUE(offered(3));
    EXPECT_EQ(jigsaw->probe()->position(), JigsawView::kParkPosition);
}

// A second finger cannot take the piece being dragged, move it or drop it; the puzzle still
// finishes.
TEST_F(JigsawTest, SecondFingerCannotTakeOverTheDraggedPiece) {
    open(3);
    letThumbnailsIn();
    touchDown(thumbnailAt(1), 0);
    frames(1);
    touchMove({500, 400}, 0);
    touchDown(thumbnailAt(2), 1);
    EXPECT_EQ(jigsaw->draggedPart(), 1);
    EXPECT_TRUE(jigsaw->thumbnail(2)->isVisible());
    touchMove({200, 200}, 1);
    EXPECT_EQ(jigsaw->dragPiece(1)->position(), jigsaw->convertToNodeSpace({500, 400}));
    EXPECT_EQ(jigsaw->dragPiece(2)->position(), JigsawView::kParkPosition);
    touchUp({200, 200}, 1);
    EXPECT_TRUE(jigsaw->isDragging()) << "the other finger lets go of nothing";

    touchMove(placeAt(1), 0);
    touchUp(placeAt(1), 0);
    advance(JigsawView::kBusyLockSeconds + 0.05);
    EXPECT_TRUE(isPlaced(1));
    for (int k = 2; k <= 5; ++k) {
        letThumbnailsIn();
        dragPieceTo(k, placeAt(k));
        EXPECT_TRUE(isPlaced(k)) << k;
    }
    advance(13);
    EXPECT_EQ(director().runningScene(), activity.get());
}

// A finger the system takes away lets go of its piece, which is then free to be dragged again.
TEST_F(JigsawTest, CancelledTouchLetsGoOfThePiece) {
    open(1);
    letThumbnailsIn();
    touchDown(thumbnailAt(1));
    frames(1);
    touchMove({900, 700});
    director().handleTouch(TouchPhase::Cancelled, Touch(0, {900, 700}));
    EXPECT_FALSE(jigsaw->isDragging());
    advance(0.7);
    EXPECT_TRUE(offered(1));
}

// Yes during the drive-off: every sound stops, nothing of the jigsaw runs on (it cannot pop
// during the cross-fade), and the whole stack, activity included, gives way to the sub-level
// screen.
TEST_F(JigsawTest, YesLeavesForTheSubLevelScreenAndStopsEverything) {
    open(8);
    for (int k = 1; k <= 5; ++k) {
        letThumbnailsIn();
        dragPieceTo(k, placeAt(k));
    }
    advance(4.5); // driving off, engine sound looping
    ASSERT_TRUE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    ASSERT_GT(jigsaw->puzzleLayer()->numberOfRunningActions(), 0u);

    backKey();
    advance(0.3);
    tap(onScreen(jigsaw->popup()->yesButton()));
    EXPECT_FALSE(sounds->isEffectPlaying("TruckStartSound.mp3"));
    EXPECT_EQ(jigsaw->puzzleLayer()->numberOfRunningActions(), 0u);
    EXPECT_EQ(jigsaw->place(5)->numberOfRunningActions(), 0u);
    EXPECT_FALSE(jigsaw->popup()->isOpen());

    for (int i = 0; i < 20; ++i) {
        advance(0.5);
        EXPECT_EQ(director().runningScene()->name(), "sub-level") << "at " << i * 0.5 << " s";
    }
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_FALSE(activity->isRunning()) << "the activity under the jigsaw is gone too";
}

} // namespace
