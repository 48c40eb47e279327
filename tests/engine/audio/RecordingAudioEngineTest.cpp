/*
 * Exercises an audio engine that makes no sound but logs its calls and works out from a clock what
 * would still be playing. The fixture owns that clock as a plain number, so a test moves time by
 * assigning `now` and then asks the engine again. The last test uses the global audio() and
 * setAudioEngine() instead, and ends by putting the default back.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace engine {
namespace {

using Kind = AudioLogEntry::Kind;

class RecordingAudioEngineTest : public ::testing::Test {
protected:
    // Declared before `sound` because members are built in this order and the engine's clock reads
    // it.
    double now = 0.0;
    // The lambda holds the fixture and not a copy of the time, so a new `now` counts from the
    // engine's next reading.
    RecordingAudioEngine sound{[this] { return now; }};
};

TEST_F(RecordingAudioEngineTest, HandsOutAFreshNonZeroIdForEveryEffect) {
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        unsigned id = sound.playEffect(i % 2 ? "tap button.mp3" : "FruteTap.mp3");
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " handed out twice";
        // Stopped before the next one starts, so an engine that reused the id of a finished effect
        // would fail the insert above.
        sound.stopEffect(id);
    }
}

TEST_F(RecordingAudioEngineTest, LogsEveryCallInOrderWithItsTime) {
    sound.playBackgroundMusic("bg.mp3", true);
    now = 1.5;
    sound.setBackgroundMusicVolume(0.5f);
    // The last two arguments come back in the log as pan and gain; their different values would
    // show up a swap.
    unsigned id = sound.playEffect("water pour.mp3", true, 1.0f, -0.25f, 0.75f);
    now = 2.0;
    sound.stopEffect(id);
    sound.stopAllEffects();
    sound.setEffectsVolume(0.0f);
    sound.pauseAll();
    now = 3.0;
    sound.resumeAll();
    sound.stopBackgroundMusic();

    const std::vector<AudioLogEntry>& log = sound.entries();
    const Kind kinds[] = {Kind::MusicPlay,  Kind::MusicVolume,   Kind::EffectPlay,
                          Kind::EffectStop, Kind::EffectStopAll, Kind::EffectsVolume,
                          Kind::PauseAll,   Kind::ResumeAll,     Kind::MusicStop};
    // An ASSERT, because with unequal sizes the loop and the fixed indexes below could read past
    // an end.
    ASSERT_EQ(log.size(), std::size(kinds));
    for (size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(log[i].kind, kinds[i]) << "entry " << i;

    EXPECT_EQ(log[0].file, "bg.mp3");
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[0].time, 0.0);
    EXPECT_EQ(log[1].value, 0.5f);
    EXPECT_EQ(log[1].time, 1.5);
    EXPECT_EQ(log[2].file, "water pour.mp3");
    EXPECT_TRUE(log[2].loop);
    EXPECT_EQ(log[2].id, id);
    EXPECT_EQ(log[2].pan, -0.25f);
    EXPECT_EQ(log[2].gain, 0.75f);
    EXPECT_EQ(log[3].id, id);
    EXPECT_EQ(log[3].time, 2.0);
    EXPECT_EQ(log[5].value, 0.0f);
    EXPECT_EQ(log[8].time, 3.0);
}

TEST_F(RecordingAudioEngineTest, StoppingAStoppedOrUnknownIdLeavesOtherEffectsPlaying) {
    unsigned first = sound.playEffect("h3_bulldozer_action_idle.mp3", true);
    unsigned second = sound.playEffect("h3_bulldozer_action_idle.mp3", true);
    sound.stopEffect(first);
    EXPECT_FALSE(sound.isEffectPlaying(first));
    EXPECT_TRUE(sound.isEffectPlaying(second));

    sound.stopEffect(first);
    sound.stopEffect(0);
    // Stands for an id that no effect here has; like 0, it must be ignored.
    sound.stopEffect(second + 1000);
    EXPECT_TRUE(sound.isEffectPlaying(second));
    // Asked by file name, one playing copy is enough: the first is stopped, the second still
    // counts.
    EXPECT_TRUE(sound.isEffectPlaying("h3_bulldozer_action_idle.mp3"));
}

TEST_F(RecordingAudioEngineTest, StopAllEffectsEndsEveryEffectAndKeepsTheMusic) {
    sound.playBackgroundMusic("bg.mp3", true);
    unsigned loop = sound.playEffect("TruckStartSound.mp3", true);
    unsigned once = sound.playEffect("tap button.mp3");
    sound.stopAllEffects();
    EXPECT_FALSE(sound.isEffectPlaying(loop));
    EXPECT_FALSE(sound.isEffectPlaying(once));
    EXPECT_FALSE(sound.isEffectPlaying("TruckStartSound.mp3"));
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    EXPECT_EQ(sound.backgroundMusicFile(), "bg.mp3");
}

TEST_F(RecordingAudioEngineTest, OneShotWithoutKnownDurationPlaysUntilStopped) {
    unsigned id = sound.playEffect("tap button.mp3");
    // No duration was set for this file, so the clock alone can't end it.
    now = 1000.0;
    EXPECT_TRUE(sound.isEffectPlaying(id));
    sound.stopEffect(id);
    EXPECT_FALSE(sound.isEffectPlaying(id));
}

TEST_F(RecordingAudioEngineTest, KnownDurationEndsAOneShotOnTheClockButNotALoop) {
    sound.setSoundDuration("tap button.mp3", 0.4);
    unsigned once = sound.playEffect("tap button.mp3");
    unsigned loop = sound.playEffect("tap button.mp3", true);
    now = 0.39;
    EXPECT_TRUE(sound.isEffectPlaying(once));
    // The end is exclusive: started at 0 with a length of 0.4, the effect plays at 0.39 and is
    // over at exactly 0.4.
    now = 0.4;
    EXPECT_FALSE(sound.isEffectPlaying(once));
    EXPECT_TRUE(sound.isEffectPlaying(loop));
    now = 100.0;
    EXPECT_TRUE(sound.isEffectPlaying(loop));
}

TEST_F(RecordingAudioEngineTest, PausedTimeDoesNotCountTowardsADuration) {
    sound.setSoundDuration("panel_come.mp3", 1.0);
    sound.setSoundDuration("bg.mp3", 1.0);
    sound.playBackgroundMusic("bg.mp3", false);
    unsigned before = sound.playEffect("panel_come.mp3");
    now = 0.5;
    // The music and `before` have used 0.5 of their 1.0 s. Resumed at 10, they have 0.5 s left and
    // end at 10.5.
    sound.pauseAll();
    // Started during the pause, so its full second begins at the resume and it ends at 11.0.
    unsigned during = sound.playEffect("panel_come.mp3");
    now = 10.0;
    EXPECT_TRUE(sound.isPaused());
    EXPECT_TRUE(sound.isEffectPlaying(before));
    EXPECT_TRUE(sound.isEffectPlaying(during));
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());

    sound.resumeAll();
    now = 10.49;
    EXPECT_TRUE(sound.isEffectPlaying(before));
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    now = 10.5;
    EXPECT_FALSE(sound.isEffectPlaying(before));
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    // Music that ran out by itself gives up its file name too.
    EXPECT_EQ(sound.backgroundMusicFile(), "");
    EXPECT_TRUE(sound.isEffectPlaying(during));
    now = 11.0;
    EXPECT_FALSE(sound.isEffectPlaying(during));
}

TEST_F(RecordingAudioEngineTest, PlayingMusicAgainStartsItOver) {
    sound.setSoundDuration("bg.mp3", 1.0);
    sound.playBackgroundMusic("bg.mp3", false);
    now = 0.8;
    sound.playBackgroundMusic("bg.mp3", false);
    // The first play would have ended at 1.0. Started again at 0.8 it lasts until 1.8, so it is
    // still heard here.
    now = 1.5;
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    sound.stopBackgroundMusic();
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
}

TEST_F(RecordingAudioEngineTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float requested;
        float expected;
    };
    // The last pair is NaN, which fails every comparison and could slip through a simple clamp; it
    // has to come out as 0.
    const Case cases[] = {{0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f},
                          {-0.5f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        sound.setBackgroundMusicVolume(c.requested);
        sound.setEffectsVolume(c.requested);
        EXPECT_EQ(sound.backgroundMusicVolume(), c.expected) << "requested " << c.requested;
        EXPECT_EQ(sound.effectsVolume(), c.expected) << "requested " << c.requested;
        // The newest entry is from setEffectsVolume and holds the clamped value: a request for 3.0
        // is logged as 1.0.
        EXPECT_EQ(sound.entries().back().value, c.expected) << "requested " << c.requested;
    }
}

TEST(CurrentAudioEngine, IsASilentRecorderUntilThePlatformSetsOne) {
    auto* fallback = dynamic_cast<RecordingAudioEngine*>(&audio());
    ASSERT_NE(fallback, nullptr);

    auto owned = std::make_unique<RecordingAudioEngine>();
    // Ownership moves to setAudioEngine below, so this plain pointer is kept for looking at the
    // log. It isn't used once the engine is replaced.
    RecordingAudioEngine* chosen = owned.get();
    setAudioEngine(std::move(owned));
    audio().playEffect("tap button.mp3");
    ASSERT_EQ(chosen->entries().size(), 1u);
    EXPECT_EQ(chosen->entries()[0].file, "tap button.mp3");

    // Null brings back a recorder whose log is empty, so the effect played through `chosen`
    // doesn't show in it.
    setAudioEngine(nullptr);
    auto* restored = dynamic_cast<RecordingAudioEngine*>(&audio());
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->entries().empty());
}

} // namespace
} // namespace engine
