#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

namespace engine {

RecordingAudioEngine::RecordingAudioEngine(Clock clock) : clock_(std::move(clock)) {}

void RecordingAudioEngine::setSoundDuration(const std::string& file, double seconds) {
    durations_[file] = seconds;
}

double RecordingAudioEngine::now() const {
    return clock_ ? clock_() : 0.0;
}

AudioLogEntry& RecordingAudioEngine::record(AudioLogEntry::Kind kind) {
    AudioLogEntry& entry = entries_.emplace_back();
    entry.kind = kind;
    entry.time = now();
    return entry;
}

RecordingAudioEngine::Playback RecordingAudioEngine::startPlayback(const std::string& file,
                                                                   bool loop) const {
    return Playback{file, loop, 0.0, now()};
}

bool RecordingAudioEngine::isSounding(const Playback& playback) const {
    if (playback.loop)
        return true;
    auto duration = durations_.find(playback.file);
    if (duration == durations_.end())
        return true;
    // While paused, playedBeforePause already holds everything it has sounded.
    double played = playback.playedBeforePause + (paused_ ? 0.0 : now() - playback.resumedAt);
    return played < duration->second;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioLogEntry& entry = record(AudioLogEntry::Kind::MusicPlay);
    entry.file = file;
    entry.loop = loop;
    music_ = startPlayback(file, loop);
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record(AudioLogEntry::Kind::MusicStop);
    music_.reset();
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return music_ && isSounding(*music_);
}

std::string RecordingAudioEngine::backgroundMusicFile() const {
    return isBackgroundMusicPlaying() ? music_->file : std::string();
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(AudioLogEntry::Kind::MusicVolume).value = musicVolume_;
}

unsigned RecordingAudioEngine::startEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
    // Effects that have run their course are forgotten, so a long session stays small.
    std::erase_if(effects_, [this](const auto& effect) { return !isSounding(effect.second); });

    unsigned id = ++lastId_;
    AudioLogEntry& entry = record(AudioLogEntry::Kind::EffectPlay);
    entry.file = file;
    entry.loop = loop;
    entry.id = id;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    effects_[id] = startPlayback(file, loop);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    record(AudioLogEntry::Kind::EffectStop).id = id;
    effects_.erase(id);
}

void RecordingAudioEngine::stopAllEffects() {
    record(AudioLogEntry::Kind::EffectStopAll);
    effects_.clear();
}

bool RecordingAudioEngine::isEffectPlaying(unsigned id) const {
    auto effect = effects_.find(id);
    return effect != effects_.end() && isSounding(effect->second);
}

bool RecordingAudioEngine::isEffectPlaying(const std::string& file) const {
    return std::any_of(effects_.begin(), effects_.end(), [&](const auto& effect) {
        return effect.second.file == file && isSounding(effect.second);
    });
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioLogEntry::Kind::EffectsVolume).value = effectsVolume_;
}

void RecordingAudioEngine::pauseAll() {
    record(AudioLogEntry::Kind::PauseAll);
    if (paused_)
        return;
    double at = now();
    if (music_)
        music_->playedBeforePause += at - music_->resumedAt;
    for (auto& [id, effect] : effects_)
        effect.playedBeforePause += at - effect.resumedAt;
    paused_ = true;
}

void RecordingAudioEngine::resumeAll() {
    record(AudioLogEntry::Kind::ResumeAll);
    if (!paused_)
        return;
    double at = now();
    if (music_)
        music_->resumedAt = at;
    for (auto& [id, effect] : effects_)
        effect.resumedAt = at;
    paused_ = false;
}

} // namespace engine
