#pragma once

// A silent AudioEngine that writes down every call, in order, with the time it came, and keeps
// track of what would be sounding. Tests read the log and ask "is X playing"; it is also the
// default engine before the platform opens a sound device.
//
// What counts as playing: the music from its play until it is stopped or replaced; a looping
// effect until it is stopped; a one-shot effect until it is stopped, or until its duration has
// run when the test gave its file one (setSoundDuration). Durations run on the clock and stand
// still between pauseAll and resumeAll. A one-shot sound without a known duration plays until
// stopped. Files are never opened, so every name plays.

#include "engine/audio/AudioEngine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AudioLogEntry {
    enum class Kind {
        MusicPlay,     // file, loop
        MusicStop,     //
        MusicVolume,   // value: the volume after clamping
        EffectPlay,    // file, loop, id, pitch, pan, gain
        EffectStop,    // id (recorded whether or not that effect still played)
        EffectStopAll, //
        EffectsVolume, // value: the volume after clamping
        PauseAll,      //
        ResumeAll,     //
    };
    Kind kind;
    std::string file;
    bool loop = false;
    unsigned id = 0;
    float value = 0.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    double time = 0.0;
};

class RecordingAudioEngine final : public AudioEngine {
public:
    using Clock = std::function<double()>; // seconds

    // Without a clock every entry is stamped 0 and no duration ever runs out.
    explicit RecordingAudioEngine(Clock clock = {});

    // How long a file sounds when played once, for music and effects alike.
    void setSoundDuration(const std::string& file, double seconds);

    const std::vector<AudioLogEntry>& entries() const { return m_entries; }
    void clearEntries() { m_entries.clear(); }

    // Whether any effect playing now was started from `file`.
    bool isEffectPlaying(const std::string& file) const;
    // The file of the music playing now, or an empty string.
    std::string backgroundMusicFile() const;
    bool isPaused() const { return m_paused; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_musicVolume; }

    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }

    void pauseAll() override;
    void resumeAll() override;

protected:
    unsigned startEffect(const std::string& file, bool loop, float pitch, float pan,
                         float gain) override;

private:
    // One sound that was started and not stopped: how long it has sounded so far.
    struct Playback {
        std::string file;
        bool loop = false;
        double playedBeforePause = 0.0;
        double resumedAt = 0.0; // when it last started or resumed sounding
    };

    double now() const;
    Playback startPlayback(const std::string& file, bool loop) const;
    bool isSounding(const Playback& playback) const;
    AudioLogEntry& record(AudioLogEntry::Kind kind);

    Clock m_clock;
    std::map<std::string, double> m_durations;
    std::vector<AudioLogEntry> m_entries;
    std::optional<Playback> m_music;
    std::map<unsigned, Playback> m_effects;
    unsigned m_lastId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_paused = false;
};

} // namespace engine
