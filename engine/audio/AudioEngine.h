#pragma once

// The sound of the game: one background music stream and any number of sound effects, all
// named by asset file name ("bg.mp3", "tap button.mp3").
//
// Contract shared by every backend:
// - Playing music replaces the music that plays now and starts the new one from its beginning,
//   even when it is the same file. Stopping it when none plays does nothing.
// - Every playEffect call returns a new id, never 0 and never one handed out before. The id
//   names that one playback: stopping it once the effect has finished, or stopping an id that
//   was never handed out, does nothing and never touches another effect.
// - stopAllEffects ends every effect and leaves the music playing.
// - Volumes are clamped to 0..1 and read back as clamped. The effects volume scales every
//   effect, the ones playing now included; the music volume scales the music.
// - A missing or unreadable sound file is not the game's concern: it plays nothing, and
//   playEffect still returns a fresh id that behaves as an effect that has already finished.
// - pauseAll (the application goes to the background) holds the music and every effect where
//   it is; resumeAll continues them. Sounds started while paused wait, paused, for resumeAll.
//   A paused sound still counts as playing.
//
// Everything is called from the game's main thread.

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;

    // pitch is the playback rate (1 = as recorded), pan runs from -1 (left) through 0 (centre)
    // to 1 (right), gain 0..1 scales this one effect on top of the effects volume.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) {
        return startEffect(file, loop, pitch, pan, gain);
    }
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // True from playEffect until the effect ends (a looping one ends only when stopped).
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;

protected:
    // playEffect's defaults live in one place, here, rather than on every override.
    virtual unsigned startEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) = 0;
};

// The process-wide engine the game plays through. Until the platform sets one it is a silent
// RecordingAudioEngine, so game code and tests never meet a missing engine.
AudioEngine& audio();
// Replaces the current engine and destroys the old one; nullptr restores a fresh silent
// default. The platform resets it before it shuts SDL down.
void setAudioEngine(std::unique_ptr<AudioEngine> engine);

// Volumes outside 0..1 (and NaN) become the nearest of 0 and 1.
float clampVolume(float volume);

} // namespace engine
