/*
 * Turns each play, stop, volume, pause and resume call into a log entry, and beside the log keeps
 * a model of what would be sounding. Nothing ticks: whether a sound has ended is worked out from
 * the clock when someone asks. The log and the playback state are separate, so clearing entries
 * stops no sound.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

namespace engine {

RecordingAudioEngine::RecordingAudioEngine(Clock clock) : m_clock(std::move(clock)) {}

void RecordingAudioEngine::setSoundDuration(const std::string& file, double seconds) {
    m_durations[file] = seconds;
}

double RecordingAudioEngine::now() const {
    // An empty std::function would throw if called, so the missing clock is tested first.
    return m_clock ? m_clock() : 0.0;
}

AudioLogEntry& RecordingAudioEngine::record(AudioLogEntry::Kind kind) {
    // The reference points into the vector, so callers must fill in the entry before anything else
    // is recorded.
    AudioLogEntry& entry = m_entries.emplace_back();
    entry.kind = kind;
    entry.time = now();
    return entry;
}

RecordingAudioEngine::Playback RecordingAudioEngine::startPlayback(const std::string& file,
                                                                   bool loop) const {
    // A sound started during a pause needs no special case: isSounding ignores resumedAt while
    // paused, and resumeAll overwrites it.
    return Playback{file, loop, 0.0, now()};
}

bool RecordingAudioEngine::isSounding(const Playback& playback) const {
    if (playback.loop)
        return true;
    auto duration = m_durations.find(playback.file);
    if (duration == m_durations.end())
        return true;
    // While paused, playedBeforePause already holds everything it has sounded.
    double played = playback.playedBeforePause + (m_paused ? 0.0 : now() - playback.resumedAt);
    // With a duration of 2 s, a start at 10 and a pause at 11.5 bank 1.5 s; after a resume at 20
    // the sound ends at 20.5, since 1.5 + 0.5 is no longer below 2.
    return played < duration->second;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioLogEntry& entry = record(AudioLogEntry::Kind::MusicPlay);
    entry.file = file;
    entry.loop = loop;
    m_music = startPlayback(file, loop);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record(AudioLogEntry::Kind::MusicStop);
    m_music.reset();
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return m_music && isSounding(*m_music);
}

std::string RecordingAudioEngine::backgroundMusicFile() const {
    return isBackgroundMusicPlaying() ? m_music->file : std::string();
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    record(AudioLogEntry::Kind::MusicVolume).value = m_musicVolume;
}

unsigned RecordingAudioEngine::startEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
    // Effects that have run their course are forgotten, so a long session stays small.
    std::erase_if(m_effects, [this](const auto& effect) { return !isSounding(effect.second); });

    // Ids start at 1, before which no effect has been started.
    unsigned id = ++m_lastId;
    AudioLogEntry& entry = record(AudioLogEntry::Kind::EffectPlay);
    entry.file = file;
    entry.loop = loop;
    entry.id = id;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    m_effects[id] = startPlayback(file, loop);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    // Logged even for an unknown id, for which the erase does nothing.
    record(AudioLogEntry::Kind::EffectStop).id = id;
    m_effects.erase(id);
}

void RecordingAudioEngine::stopAllEffects() {
    record(AudioLogEntry::Kind::EffectStopAll);
    m_effects.clear();
}

bool RecordingAudioEngine::isEffectPlaying(unsigned id) const {
    auto effect = m_effects.find(id);
    return effect != m_effects.end() && isSounding(effect->second);
}

bool RecordingAudioEngine::isEffectPlaying(const std::string& file) const {
    return std::any_of(m_effects.begin(), m_effects.end(), [&](const auto& effect) {
        return effect.second.file == file && isSounding(effect.second);
    });
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    record(AudioLogEntry::Kind::EffectsVolume).value = m_effectsVolume;
}

void RecordingAudioEngine::pauseAll() {
    record(AudioLogEntry::Kind::PauseAll);
    // A repeated pause is logged but must stop here, or the time since resumedAt would be added
    // twice.
    if (m_paused)
        return;
    double at = now();
    if (m_music)
        m_music->playedBeforePause += at - m_music->resumedAt;
    for (auto& [id, effect] : m_effects)
        effect.playedBeforePause += at - effect.resumedAt;
    m_paused = true;
}

void RecordingAudioEngine::resumeAll() {
    record(AudioLogEntry::Kind::ResumeAll);
    if (!m_paused)
        return;
    double at = now();
    // Moving resumedAt to the present leaves the paused stretch out of the played time.
    if (m_music)
        m_music->resumedAt = at;
    for (auto& [id, effect] : m_effects)
        effect.resumedAt = at;
    m_paused = false;
}

} // namespace engine
