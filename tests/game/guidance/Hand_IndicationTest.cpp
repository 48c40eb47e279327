#include "game/guidance/Hand_Indication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/media/ParticleSystem.h"
#include "tests/engine/support/EngineTest.h"

#include <set>

namespace {

using namespace engine;

class Hand_IndicationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto recording = std::make_unique<RecordingAudioEngine>();
        sounds = recording.get();
        setAudioEngine(std::move(recording));
        scene = runScene();
        hint = Hand_Indication::create();
        scene->addChild(hint, 10);
        hand = hint->hand();
    }
    void TearDown() override {
        setAudioEngine(nullptr);
        EngineTest::TearDown();
    }
    bool parked(const Node* node) const {
        return node->position() == Hand_Indication::kParkPosition;
    }

    RecordingAudioEngine* sounds = nullptr;
    Ref<Scene> scene;
    Ref<Hand_Indication> hint;
    Sprite* hand = nullptr;
};

TEST_F(Hand_IndicationTest, StartsParkedAndInvisible) {
    EXPECT_TRUE(parked(hand));
    EXPECT_EQ(hand->opacity(), 0);
    EXPECT_EQ(hand->scaleX(), 0);
    EXPECT_EQ(hand->anchorPoint(), Vec2(0.3f, 1.0f));
    EXPECT_TRUE(parked(hint->firstRing()));
    EXPECT_EQ(hint->secondRing()->scaleX(), 0);
    EXPECT_FALSE(hint->arrow()->isVisible());
    EXPECT_EQ(hint->arrow()->anchorPoint(), Vec2(0.1f, 0.5f));
}

// Delay 1, two slides: each 1 s of sliding, then a 0.5 s fade and a jump back; parked at 4 s.
TEST_F(Hand_IndicationTest, OneWayMoveSlidesTwiceAfterItsDelay) {
    const Vec2 from{100, 100}, to{300, 100};
    hint->OneWayMove(from, to, 20, 1.0f, 0.9f, 2);
    EXPECT_EQ(hand->position(), from);
    EXPECT_EQ(hand->rotation(), 20);
    EXPECT_FLOAT_EQ(hand->scaleX(), 0.9f);
    advance(0.5);
    EXPECT_EQ(hand->opacity(), 0) << "still waiting";
    advance(1.0); // 1.5 s: halfway through the first slide
    EXPECT_EQ(hand->opacity(), 255);
    EXPECT_NEAR(hand->positionX(), 200, 1.0);
    advance(0.75); // 2.25 s: fading at the end point
    EXPECT_EQ(hand->position(), to);
    EXPECT_LT(hand->opacity(), 255);
    advance(0.5); // 2.75 s: second slide under way
    EXPECT_EQ(hand->opacity(), 255);
    EXPECT_LT(hand->positionX(), 300);
    advance(1.3); // 4.05 s
    EXPECT_TRUE(parked(hand));
    EXPECT_EQ(hand->opacity(), 0);
}

TEST_F(Hand_IndicationTest, BlinkPulsesFromItsDelayThenParks) {
    hint->Blink({400, 300}, 0, 2.0f, 1.0f, 3);
    int visibleFrames = 0, framesBefore2 = 0, framesAfter5 = 0;
    for (int frame = 1; frame <= 6 * 60; ++frame) {
        frames(1);
        const double t = frame / 60.0;
        if (hand->opacity() > 0) {
            ++visibleFrames;
            framesBefore2 += t < 2.0;
            framesAfter5 += t > 5.0 + 1e-9;
        }
        if (t > 2.2 && t < 2.3) { // fading in during the first blink
            EXPECT_GT(hand->opacity(), 0);
        }
    }
    EXPECT_EQ(framesBefore2, 0);
    EXPECT_EQ(framesAfter5, 0);
    EXPECT_GT(visibleFrames, 150);
    EXPECT_TRUE(parked(hand));
}

TEST_F(Hand_IndicationTest, TapEffectPulsesAndStays) {
    hint->TapEffect({500, 200}, 0.5f, 1.0f, 2, 15);
    EXPECT_EQ(hand->opacity(), 0);
    advance(0.5);
    EXPECT_EQ(hand->opacity(), 255);
    // The first half-pulse brings the hand from whatever scale it had (0 when fresh) to 0.9.
    advance(0.3);
    EXPECT_NEAR(hand->scaleX(), 0.9f, 1e-4);
    float smallest = 1.0f;
    for (int i = 0; i < 54; ++i) {
        frames(1);
        smallest = std::min(smallest, hand->scaleX());
        EXPECT_GE(hand->scaleX(), 0.9f - 1e-4f);
        EXPECT_LE(hand->scaleX(), 1.0f + 1e-4f);
    }
    EXPECT_NEAR(smallest, 0.9f, 1e-3);
    advance(2);
    EXPECT_EQ(hand->position(), Vec2(500, 200)) << "the hand stays after its last tap";
    EXPECT_EQ(hand->opacity(), 255);
    hint->HideHand();
    EXPECT_TRUE(parked(hand));
    EXPECT_EQ(hand->opacity(), 0);
}

// A hint asked for at a spot where the hand would stick out of the window is drawn whole
// inside it, in whatever layer the owner squeezed; a spot well inside is kept as it is.
TEST_F(Hand_IndicationTest, HandIsDrawnInsideTheWindow) {
    images->sizes["Hand_Indication.png"] = {150, 190};
    // The wide layout: the owner's layer squeezed to 0.8 about its bottom middle, so layer
    // points x -128 to 1152 show across the 1024-point window.
    Ref<Layer> squeezed = Layer::create();
    squeezed->setAnchorPoint({0.5f, 0});
    squeezed->setScaleX(0.8f);
    scene->removeChild(hint.get());
    squeezed->addChild(hint, 10);
    scene->addChild(squeezed);
    const float m = Hand_Indication::kViewMargin;
    const Rect window{-128 + m, m, 1280 - 2 * m, 768 - 2 * m};
    const auto inside = [&](const Rect& box) {
        return box.minX() >= window.minX() - 1e-3f && box.maxX() <= window.maxX() + 1e-3f &&
               box.minY() >= window.minY() - 1e-3f && box.maxY() <= window.maxY() + 1e-3f;
    };
    struct Case {
        const char* what;
        Vec2 at;
        int angle;
    };
    const Case cases[] = {
        {"below the bottom edge (the hand hangs under its fingertip)", {300, 40}, 0},
        {"past the right edge", {1150, 400}, 0},
        {"past the left edge, visible only unsqueezed", {-100, 400}, 0},
        {"above the top, turned", {600, 790}, 45},
        {"in the bottom left corner", {-200, -50}, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hint->Blink(c.at, c.angle, 0, 0.9f, -1);
        EXPECT_NE(hand->position(), c.at);
        EXPECT_TRUE(inside(hand->boundingBox()));
        hint->OneWayMove(c.at, {500, 400}, c.angle, 0, 0.9f, 1);
        EXPECT_TRUE(inside(hand->boundingBox())) << "the slide starts inside";
        advance(1.0);
        EXPECT_EQ(hand->position(), Vec2(500, 400));
        hint->HideHand();
        hint->OneWayMove({500, 400}, c.at, c.angle, 0, 0.9f, 1);
        advance(1.0);
        EXPECT_TRUE(inside(hand->boundingBox())) << "the slide ends inside";
        hint->HideHand();
        hint->TapEffect(c.at, 0, 0.9f, 1, c.angle);
        advance(0.3);
        EXPECT_TRUE(inside(hand->boundingBox()));
        hint->HideHand();
    }
    // Inside, with room to spare: the fingertip is exactly on the spot.
    hint->Blink({1000, 500}, 0, 0, 0.9f, -1);
    EXPECT_EQ(hand->position(), Vec2(1000, 500));
}

TEST_F(Hand_IndicationTest, ToolBurstStartsAfterItsDelayWithItsSound) {
    hint->Particle({200, 200}, 0.5f, false);
    ParticleSystem* burst = hint->toolParticle();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->plistFile(), "toolComplete.plist");
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->position(), Vec2(200, 200));
    advance(0.5);
    EXPECT_TRUE(burst->isActive());
    ASSERT_FALSE(sounds->entries().empty());
    EXPECT_EQ(sounds->entries().back().file, "tool_particle.mp3");
    // A second call makes its own system; the first stays while it bursts.
    hint->Particle({300, 200}, 0.1f, false);
    EXPECT_NE(hint->toolParticle(), burst);
    EXPECT_EQ(burst->parent(), hint.get());
}

// Bursts made again and again do not pile up: each leaves once its last particle is gone,
// and the latest stays reachable.
TEST_F(Hand_IndicationTest, FinishedBurstsLeaveTheLayer) {
    setAssetSearchPath({GAME_ASSET_DIR});
    const size_t before = hint->children().size();
    for (bool celebrate : {false, true, false})
        hint->Particle({200, 200}, 0.2f, celebrate);
    advance(0.3);
    EXPECT_EQ(hint->children().size(), before + 3);
    advance(10);
    EXPECT_EQ(hint->children().size(), before);
    ASSERT_NE(hint->toolParticle(), nullptr);
    EXPECT_EQ(hint->toolParticle()->parent(), nullptr);
    EXPECT_EQ(hint->toolParticle()->plistFile(), "toolComplete.plist");
    setAssetSearchPath({});
}

// The celebration's file comes from the game's shared generator: with the same seed, the same
// draw decides it.
TEST_F(Hand_IndicationTest, CelebrationChoosesItsShowerWithTheSharedGenerator) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        seedRandom(seed);
        const int draw = random(1, 2);
        seedRandom(seed);
        hint->Particle({0, 0}, 0, true);
        EXPECT_EQ(hint->celebrationParticle()->plistFile(),
                  draw == 1 ? "Pfallingstar2.plist" : "fallingstar.plist");
    }
    frames(1);
    EXPECT_EQ(sounds->entries().back().file, "ending particle.mp3");
}

TEST_F(Hand_IndicationTest, PraiseIsOneOfTwelveVoices) {
    std::set<std::string> heard;
    seedRandom(7);
    for (int i = 0; i < 300; ++i)
        hint->appriciation();
    for (const AudioLogEntry& entry : sounds->entries())
        heard.insert(entry.file);
    EXPECT_EQ(heard.size(), 12u);
    EXPECT_TRUE(heard.count("you_are_very_telented.mp3"));
}

} // namespace
