// The SDL_mixer backend on SDL's dummy audio driver, which consumes sound at the real rate
// without a sound card, so effects end in real time. The tones are made at build time:
// "short tone.mp3" lasts about 0.1 s, "long tone.mp3" about 1 s.

#include "engine/audio/SdlAudioEngine.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

const char* const kShort = "short tone.mp3";
const char* const kLong = "long tone.mp3";

// The mixer plays in real time, not in test frames, so these tests have to wait in real time as
// well.
void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls until `done` holds or `seconds` of real time have passed; a loaded machine only
// makes playback later, so the limits are generous.
bool waitUntil(const std::function<bool()>& done, double seconds = 10.0) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds returns true at once
    // without sleeping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        sleepFor(0.005);
    }
    return true;
}

// Volumes of the mixing channels that are playing now.
std::multiset<int> playingChannelVolumes() {
    std::multiset<int> volumes;
    // Passing -1 to Mix_AllocateChannels and Mix_Volume only asks for the current value and
    // changes nothing. A multiset is used because two channels at the same volume must both count,
    // while which channel plays which effect does not matter.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel))
            volumes.insert(Mix_Volume(channel, -1));
    return volumes;
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before the engine below opens the audio device; the final 1
        // replaces any value the environment already has.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setAssetSearchPath({TEST_TONE_DIR, TEST_SOUND_FIXTURE_DIR});
        // The sink goes in before the engine is built, so a message from the constructor is caught
        // too and can explain a failed device check.
        setLogSink([this](LogPriority, const std::string&, const std::string& text) {
            logLines.push_back(text);
        });
        sound = std::make_unique<SdlAudioEngine>();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // engine without a device.
        ASSERT_TRUE(sound->hasDevice()) << (logLines.empty() ? "" : logLines[0]);
    }

    void TearDown() override {
        // The engine goes first, while the sink can still take what it logs. The sink captures
        // this fixture, so it must be removed before the fixture is destroyed.
        sound.reset();
        setLogSink({});
        setAssetSearchPath({});
    }

    std::vector<std::string> logLines;
    std::unique_ptr<SdlAudioEngine> sound;
};

TEST_F(SdlAudioEngineTest, PlaysAnEffectOnceUntilItEnds) {
    // The clock is read before the effect starts, so the measured time covers the whole play. Only
    // a lower limit is checked, a little under the tone's 0.1 s, because a busy machine can make
    // the end later but not earlier.
    auto started = std::chrono::steady_clock::now();
    unsigned id = sound->playEffect(kShort);
    EXPECT_TRUE(sound->isEffectPlaying(id));
    EXPECT_TRUE(waitUntil([&] { return !sound->isEffectPlaying(id); }));
    std::chrono::duration<double> played = std::chrono::steady_clock::now() - started;
    EXPECT_GE(played.count(), 0.09);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SdlAudioEngineTest, LoopingEffectPlaysUntilStopped) {
    unsigned id = sound->playEffect(kShort, true);
    // This is about four times the length of the tone, so an effect that still plays afterwards
    // must have looped.
    sleepFor(0.4);
    EXPECT_TRUE(sound->isEffectPlaying(id));
    sound->stopEffect(id);
    EXPECT_FALSE(sound->isEffectPlaying(id));
}

TEST_F(SdlAudioEngineTest, DecodesAnEffectOnceAndKeepsIt) {
    // The file is taken away after its first play: a second play can only come from memory.
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("audio-cache-" + std::to_string(getpid()));
    // The process id in the folder's name keeps test processes running side by side from deleting
    // each other's files.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(TEST_TONE_DIR) / kShort, folder / kShort,
                               std::filesystem::copy_options::overwrite_existing);
    // This replaces the fixture's search path, which would otherwise still find the tone after the
    // folder is removed.
    setAssetSearchPath({folder.string()});

    unsigned first = sound->playEffect(kShort);
    EXPECT_TRUE(sound->isEffectPlaying(first));
    std::filesystem::remove_all(folder);
    unsigned second = sound->playEffect(kShort);
    EXPECT_TRUE(sound->isEffectPlaying(second));
    EXPECT_TRUE(logLines.empty());
}

// Decoded effects beyond the budget are freed, those played longest ago first, and decoded
// again from their files when they play again: with the files gone, only the kept ones play.
TEST_F(SdlAudioEngineTest, EffectsPlayedLongestAgoAreFreedBeyondTheBudget) {
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("audio-budget-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<std::string> tones = {"first.mp3", "second.mp3", "third.mp3"};
    for (const std::string& name : tones)
        std::filesystem::copy_file(std::filesystem::path(TEST_TONE_DIR) / kLong, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    setAssetSearchPath({folder.string()});
    // Room for two decoded long tones (about 176 KB each), not for three.
    const size_t budget = 400 * 1024;
    // Without this reset, make_unique would build the new engine before the assignment destroyed
    // the old one, and for a moment both would use SDL_mixer's process-wide state.
    sound.reset();
    sound = std::make_unique<SdlAudioEngine>(budget);
    // Each tone is stopped as soon as it has started, so none is kept merely because it is
    // playing, and the order of the plays alone decides which one is freed.
    for (const std::string& name : tones)
        sound->stopEffect(sound->playEffect(name));
    EXPECT_LE(sound->decodedEffectBytes(), budget);
    // Half the budget is 204800 bytes, more than one decoded tone takes, so passing this means two
    // tones were kept. An engine that freed everything would fail here.
    EXPECT_GT(sound->decodedEffectBytes(), budget / 2);
    std::filesystem::remove_all(folder);

    // The two kept tones play from memory. The first one was freed and its file is gone, so its
    // play fails and leaves the single log line checked below.
    EXPECT_TRUE(sound->isEffectPlaying(sound->playEffect("second.mp3")));
    EXPECT_TRUE(sound->isEffectPlaying(sound->playEffect("third.mp3")));
    EXPECT_FALSE(sound->isEffectPlaying(sound->playEffect("first.mp3")));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("first.mp3"), std::string::npos) << logLines[0];
}

// However small the budget, an effect is not freed while it plays, nor the one starting.
TEST_F(SdlAudioEngineTest, AnEffectIsNotFreedWhileItPlays) {
    sound.reset();
    // A budget of one byte is exceeded by any decoded tone. Both effects loop, so neither can end
    // by itself before the checks.
    sound = std::make_unique<SdlAudioEngine>(1);
    const unsigned playing = sound->playEffect(kLong, true);
    const unsigned starting = sound->playEffect(kShort, true);
    EXPECT_TRUE(sound->isEffectPlaying(playing));
    EXPECT_TRUE(sound->isEffectPlaying(starting));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SdlAudioEngineTest, UnplayableFileIsLoggedOnceAndItsIdIsAlreadyFinished) {
    const char* const unplayable[] = {"no such sound.mp3", "not a sound.mp3"};
    for (const char* file : unplayable) {
        // The lines are counted for each file separately: two effect plays and one music play of
        // the same file must leave one line between them.
        logLines.clear();
        // This looping effect is a bystander: it shows that stopping the id of a failed play does
        // not stop some other effect.
        unsigned playing = sound->playEffect(kLong, true);
        unsigned first = sound->playEffect(file);
        unsigned again = sound->playEffect(file, true);
        sound->playBackgroundMusic(file, true);

        EXPECT_NE(first, 0u) << file;
        EXPECT_NE(first, playing) << file;
        EXPECT_NE(again, first) << file;
        EXPECT_FALSE(sound->isEffectPlaying(first)) << file;
        EXPECT_FALSE(sound->isEffectPlaying(again)) << file;
        EXPECT_FALSE(sound->isBackgroundMusicPlaying()) << file;
        sound->stopEffect(first);
        EXPECT_TRUE(sound->isEffectPlaying(playing)) << file;

        ASSERT_EQ(logLines.size(), 1u) << file;
        EXPECT_NE(logLines[0].find(file), std::string::npos) << logLines[0];
        // The bystander loops, so it would go on playing into the next file's round if it were not
        // stopped here.
        sound->stopAllEffects();
    }
}

TEST_F(SdlAudioEngineTest, StaleIdDoesNotStopTheEffectThatTookOverItsChannel) {
    // Every channel but one is busy, so the effect after the short one must reuse its channel.
    const int channels = sound->mixingChannels();
    std::vector<unsigned> busy;
    // These effects loop so that their channels stay taken for the whole test and only the last
    // one becomes free again.
    for (int i = 0; i < channels - 1; ++i)
        busy.push_back(sound->playEffect(kLong, true));
    unsigned finished = sound->playEffect(kShort);
    ASSERT_TRUE(waitUntil([&] { return !sound->isEffectPlaying(finished); }));

    unsigned successor = sound->playEffect(kLong, true);
    // Had the engine added a channel, the successor could be on that one, and stopping the old id
    // would prove nothing about reuse.
    ASSERT_EQ(sound->mixingChannels(), channels) << "the successor did not reuse the channel";
    // The old id now refers to an effect that has ended, although its channel is in use again.
    // Stopping it must have no effect on the successor or on the busy effects.
    sound->stopEffect(finished);
    EXPECT_TRUE(sound->isEffectPlaying(successor));
    for (unsigned id : busy)
        EXPECT_TRUE(sound->isEffectPlaying(id));
}

TEST_F(SdlAudioEngineTest, ManyOverlappingEffectsAllPlay) {
    std::set<unsigned> ids;
    // A set drops duplicates, so a size of 40 shows that each play got an id of its own. The
    // effects loop, so all 40 overlap and each needs its own channel.
    for (int i = 0; i < 40; ++i)
        ids.insert(sound->playEffect(kLong, true));
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_GE(sound->mixingChannels(), 40);
    for (unsigned id : ids)
        EXPECT_TRUE(sound->isEffectPlaying(id));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SdlAudioEngineTest, EffectsBeyondTheChannelCapAreDroppedAndLoggedOnce) {
    std::vector<unsigned> ids;
    for (int i = 0; i < SdlAudioEngine::kMaxChannels; ++i)
        ids.push_back(sound->playEffect(kLong, true));
    // All channels up to the cap are taken by loops that do not end. The two plays beyond it use
    // different files but leave one log line together, and each still gets its own id.
    unsigned dropped = sound->playEffect(kLong, true);
    unsigned droppedToo = sound->playEffect(kShort);
    EXPECT_FALSE(sound->isEffectPlaying(dropped));
    EXPECT_FALSE(sound->isEffectPlaying(droppedToo));
    EXPECT_NE(dropped, droppedToo);
    EXPECT_EQ(logLines.size(), 1u);
    for (unsigned id : ids)
        EXPECT_TRUE(sound->isEffectPlaying(id));
}

TEST_F(SdlAudioEngineTest, StopAllEffectsLeavesTheMusicPlaying) {
    // SDL_mixer plays music apart from the mixing channels, so halting every effect can leave it
    // running.
    sound->playBackgroundMusic(kLong, true);
    unsigned loop = sound->playEffect(kLong, true);
    unsigned once = sound->playEffect(kLong);
    sound->stopAllEffects();
    EXPECT_FALSE(sound->isEffectPlaying(loop));
    EXPECT_FALSE(sound->isEffectPlaying(once));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    sound->stopBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, PlayingMusicAgainStartsItOver) {
    sound->playBackgroundMusic(kLong, false);
    sleepFor(0.6);
    sound->playBackgroundMusic(kLong, false);
    // The first play would have ended by now; the second runs until about 1.6 s.
    sleepFor(0.7);
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    // The music was started without looping, so it has to end by itself; if it looped, this wait
    // would run into its limit and fail.
    EXPECT_TRUE(waitUntil([&] { return !sound->isBackgroundMusicPlaying(); }));
}

TEST_F(SdlAudioEngineTest, PauseHoldsEverySoundUntilResume) {
    sound->playBackgroundMusic(kShort, false);
    unsigned before = sound->playEffect(kShort);
    sound->pauseAll();
    // An effect started during the pause must be held as well, not just those that were playing
    // when it began.
    unsigned during = sound->playEffect(kShort);
    // Five times the length of the tone: without the pause all three sounds would have ended by
    // now. A held sound still counts as playing.
    sleepFor(0.5);
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_TRUE(sound->isEffectPlaying(before));
    EXPECT_TRUE(sound->isEffectPlaying(during));

    sound->resumeAll();
    EXPECT_TRUE(waitUntil([&] {
        return !sound->isBackgroundMusicPlaying() && !sound->isEffectPlaying(before) &&
               !sound->isEffectPlaying(during);
    }));
}

TEST_F(SdlAudioEngineTest, GainAndEffectsVolumeSetTheChannelVolume) {
    sound->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    sound->setEffectsVolume(1.0f);
    // The last argument is the gain. With an effects volume of 1, gains of 0.5 and 1.0 give 0.5 *
    // 128 = 64 and 1.0 * 128 = 128; the differing fourth argument leaves the channel volume alone.
    sound->playEffect(kLong, true, 1.0f, 0.0f, 0.5f);
    sound->playEffect(kLong, true, 1.0f, 0.75f, 1.0f);
    EXPECT_EQ(playingChannelVolumes(), (std::multiset<int>{64, 128}));
    // Going to the background silences the effects already playing, and coming back restores
    // each one's own gain.
    sound->setEffectsVolume(0.0f);
    // Two zeros rather than an empty set: the effects go on playing silently, which is why their
    // volumes can come back.
    EXPECT_EQ(playingChannelVolumes(), (std::multiset<int>{0, 0}));
    sound->setEffectsVolume(1.0f);
    EXPECT_EQ(playingChannelVolumes(), (std::multiset<int>{64, 128}));
}

// This does not use the fixture, whose SetUp insists on a working device.
TEST(SdlAudioEngineWithoutDevice, RunsSilentAndKeepsHandingOutIds) {
    // The fixture sets the variable anew before each of its tests, so this value does not reach
    // them, whatever the order.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    std::vector<std::string> logLines;
    setLogSink([&](LogPriority, const std::string&, const std::string& text) {
        logLines.push_back(text);
    });
    setAssetSearchPath({TEST_TONE_DIR});
    {
        // The inner block destroys the engine before the sink, which refers to the local logLines,
        // is taken away.
        SdlAudioEngine sound;
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_EQ(logLines.size(), 1u);

        sound.playBackgroundMusic(kLong, true);
        unsigned first = sound.playEffect(kShort, true);
        unsigned second = sound.playEffect(kShort);
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, second);
        EXPECT_FALSE(sound.isEffectPlaying(first));
        EXPECT_FALSE(sound.isBackgroundMusicPlaying());
        sound.stopEffect(first);
        sound.stopAllEffects();
        sound.pauseAll();
        sound.resumeAll();
        // Volumes are remembered even though nothing can sound. Both values are exact in a float,
        // so they can be compared for equality.
        sound.setEffectsVolume(0.25f);
        sound.setBackgroundMusicVolume(0.5f);
        EXPECT_EQ(sound.effectsVolume(), 0.25f);
        EXPECT_EQ(sound.backgroundMusicVolume(), 0.5f);
        // Still the one line from the constructor: none of the calls on a silent engine logs
        // anything.
        EXPECT_EQ(logLines.size(), 1u);
    }
    setLogSink({});
    setAssetSearchPath({});
}

} // namespace
} // namespace engine
