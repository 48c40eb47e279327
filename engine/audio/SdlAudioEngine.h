#pragma once

// The AudioEngine that really sounds, on SDL2_mixer.
//
// - The device is opened at 44.1 kHz, 16-bit stereo. When it cannot be opened (no sound card,
//   no audio driver) the reason is logged once and the engine stays silent: calls keep their
//   volumes and hand out ids, and nothing ever plays.
// - Files are found with resolveAssetPath. An effect is decoded the first time it plays and
//   kept, decoded, for the plays after it, within a budget: once the decoded effects hold
//   more, those played longest ago are freed (never one that is playing) and decoded again
//   if they play again. Music is streamed from its file.
// - A file that is missing or cannot be decoded is logged once, by name, and plays nothing.
// - Effects mix on 32 channels to begin with. When every channel is busy the engine allocates
//   twice as many, up to 256; past that, the new effect is dropped (logged once) and its id
//   behaves as an effect that has already finished.
// - pan moves the effect between the speakers; gain times the effects volume sets its
//   loudness. pitch is accepted and ignored: every effect plays at its recorded rate.
//
// SDL_mixer has one device per process, so only one SdlAudioEngine may exist at a time.
// It initialises SDL's audio subsystem itself and releases it when destroyed.

#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <memory>

namespace engine {

class SdlAudioEngine final : public AudioEngine {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;
    // Decoded effects kept: a view's own sounds, the taps and the praise voices, about 23 s
    // of sound. Decoding takes about half a millisecond per second of sound, so one decoded
    // again costs a frame little; keeping every effect decoded from the start held 16 MB.
    static constexpr size_t kEffectBudgetBytes = size_t(4) << 20;

    explicit SdlAudioEngine(size_t effectBudgetBytes = kEffectBudgetBytes);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // False when the engine runs silent because the device could not be opened.
    bool hasDevice() const { return device_ != nullptr; }
    // Mixing channels allocated now (0 without a device).
    int mixingChannels() const;
    // Bytes of the decoded effects kept now (0 without a device).
    size_t decodedEffectBytes() const;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    void pauseAll() override;
    void resumeAll() override;

protected:
    unsigned startEffect(const std::string& file, bool loop, float pitch, float pan,
                         float gain) override;

private:
    struct Device; // everything that lives only while the device is open
    std::unique_ptr<Device> device_;
    unsigned lastId_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool paused_ = false;
};

} // namespace engine
