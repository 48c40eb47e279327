#include "engine/audio/SdlAudioEngine.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

const char* const kTag = "audio";
// 1024 frames is about 23 ms at 44.1 kHz: a tap sounds without a noticeable delay, and the
// mixer thread is not woken more often than it needs to be.
const int kBufferFrames = 1024;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

// Centre leaves both speakers at full strength; moving towards one side fades the other out.
void setPan(int channel, float pan) {
    float clamped = std::clamp(pan, -1.0f, 1.0f);
    auto strength = [](float share) {
        return static_cast<Uint8>(std::lround(255 * std::min(1.0f, share)));
    };
    // 255/255 also removes the panning SDL_mixer keeps on a channel from its previous effect.
    Mix_SetPanning(channel, strength(1.0f - clamped), strength(1.0f + clamped));
}

} // namespace

// The open device and what is tied to it. It exists only while SDL_mixer is open, so every
// Mix_ call is made through it or after checking that it exists.
struct SdlAudioEngine::Device {
    struct Effect {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        uint64_t lastPlayed = 0;
    };
    // Decoded effects by file name, and the bytes they hold.
    std::unordered_map<std::string, Effect> effects;
    size_t effectBytes = 0;
    size_t effectBudget;
    uint64_t playClock = 0;
    // Names already found missing or undecodable: reported once, never looked for again.
    std::unordered_set<std::string> unplayable;
    // Per mixing channel: the id of the effect started on it last, and that effect's gain.
    // An id is live only while its channel still plays; a finished channel keeps the old id
    // until a new effect takes it over, so a late stop of the old id finds nothing to stop.
    std::vector<unsigned> channelIds;
    std::vector<float> channelGains;
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    bool reportedChannelsFull = false;

    explicit Device(size_t budget)
        : effectBudget(budget), channelIds(kInitialChannels, 0),
          channelGains(kInitialChannels, 1.0f) {
        Mix_AllocateChannels(kInitialChannels);
    }

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music.reset();
        effects.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void reportUnplayable(const std::string& file, const char* reason) {
        if (unplayable.insert(file).second)
            log(LogPriority::Warning, kTag, "cannot play \"%s\": %s", file.c_str(), reason);
    }

    // The full path of a playable file, or empty after reporting why not.
    std::string pathOf(const std::string& file) {
        if (unplayable.contains(file))
            return {};
        std::string path = resolveAssetPath(file);
        if (path.empty())
            reportUnplayable(file, "file not found");
        return path;
    }

    Mix_Chunk* effect(const std::string& file) {
        if (auto cached = effects.find(file); cached != effects.end()) {
            cached->second.lastPlayed = ++playClock;
            return cached->second.chunk.get();
        }
        std::string path = pathOf(file);
        if (path.empty())
            return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            reportUnplayable(file, Mix_GetError());
            return nullptr;
        }
        effects[file] = {std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk), ++playClock};
        effectBytes += chunk->alen;
        keepWithinBudget(chunk);
        return chunk;
    }

    // Whether a channel is playing `chunk` now (freeing it would cut that sound short).
    bool isPlaying(const Mix_Chunk* chunk) const {
        for (int channel = 0; channel < int(channelIds.size()); ++channel)
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
                return true;
        return false;
    }

    // Frees the effects played longest ago, until the rest fit the budget: never one that is
    // playing, nor `starting`, which is about to.
    void keepWithinBudget(const Mix_Chunk* starting) {
        while (effectBytes > effectBudget) {
            auto oldest = effects.end();
            for (auto it = effects.begin(); it != effects.end(); ++it) {
                const Mix_Chunk* chunk = it->second.chunk.get();
                if (chunk != starting && !isPlaying(chunk) &&
                    (oldest == effects.end() || it->second.lastPlayed < oldest->second.lastPlayed))
                    oldest = it;
            }
            if (oldest == effects.end())
                return;
            effectBytes -= oldest->second.chunk->alen;
            effects.erase(oldest);
        }
    }

    // A channel that plays nothing now; more channels when all are busy, up to the cap.
    int freeChannel() {
        int count = static_cast<int>(channelIds.size());
        for (int channel = 0; channel < count; ++channel)
            if (!Mix_Playing(channel))
                return channel;
        if (count >= kMaxChannels) {
            if (!reportedChannelsFull)
                log(LogPriority::Warning, kTag, "all %d channels busy: effects are dropped", count);
            reportedChannelsFull = true;
            return -1;
        }
        int grown = std::min(count * 2, kMaxChannels);
        if (Mix_AllocateChannels(grown) != grown)
            return -1;
        channelIds.resize(grown, 0);
        channelGains.resize(grown, 1.0f);
        return count;
    }

    // The channel that plays effect `id` now, or -1.
    int channelPlaying(unsigned id) const {
        auto found = std::find(channelIds.begin(), channelIds.end(), id);
        if (id == 0 || found == channelIds.end())
            return -1;
        int channel = static_cast<int>(found - channelIds.begin());
        return Mix_Playing(channel) ? channel : -1;
    }
};

SdlAudioEngine::SdlAudioEngine(size_t effectBudgetBytes) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogPriority::Warning, kTag, "no audio, sound is off: %s", SDL_GetError());
        return;
    }
    // MP3 support may come from a plugin loaded here; without it, MP3 files are reported as
    // undecodable one by one, and the rest still plays.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log(LogPriority::Warning, kTag, "no MP3 decoder: %s", Mix_GetError());
    // allowed_changes 0: SDL converts to the device, so every chunk is decoded to one format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        log(LogPriority::Warning, kTag, "no audio device, sound is off: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, and a count of 0
    // reads as "not paused": a pause in SDL's first millisecond would be lost.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    device_ = std::make_unique<Device>(effectBudgetBytes);
}

SdlAudioEngine::~SdlAudioEngine() = default;

size_t SdlAudioEngine::decodedEffectBytes() const {
    return device_ ? device_->effectBytes : 0;
}

int SdlAudioEngine::mixingChannels() const {
    return device_ ? static_cast<int>(device_->channelIds.size()) : 0;
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!device_)
        return;
    stopBackgroundMusic();
    std::string path = device_->pathOf(file);
    if (path.empty())
        return;
    device_->music.reset(Mix_LoadMUS(path.c_str()));
    if (!device_->music) {
        device_->reportUnplayable(file, Mix_GetError());
        return;
    }
    // Music started in the background begins held; at volume 0 until then so that not even
    // the first mixed buffer escapes.
    Mix_VolumeMusic(paused_ ? 0 : mixerVolume(musicVolume_));
    if (Mix_PlayMusic(device_->music.get(), loop ? -1 : 0) != 0) {
        device_->reportUnplayable(file, Mix_GetError());
        device_->music.reset();
        return;
    }
    if (paused_) {
        Mix_PauseMusic();
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (!device_)
        return;
    Mix_HaltMusic();
    device_->music.reset();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return device_ && device_->music && Mix_PlayingMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (device_)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

unsigned SdlAudioEngine::startEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    unsigned id = ++lastId_;
    if (!device_)
        return id;
    Mix_Chunk* chunk = device_->effect(file);
    if (!chunk)
        return id;
    int channel = device_->freeChannel();
    if (channel < 0)
        return id;
    int volume = mixerVolume(gain * effectsVolume_);
    // As with music: an effect started in the background waits, paused and silent.
    Mix_Volume(channel, paused_ ? 0 : volume);
    setPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        return id;
    if (paused_) {
        Mix_Pause(channel);
        Mix_Volume(channel, volume);
    }
    device_->channelIds[channel] = id;
    device_->channelGains[channel] = gain;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (!device_)
        return;
    if (int channel = device_->channelPlaying(id); channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlAudioEngine::stopAllEffects() {
    if (device_)
        Mix_HaltChannel(-1);
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const {
    return device_ && device_->channelPlaying(id) >= 0;
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!device_)
        return;
    for (int channel = 0; channel < mixingChannels(); ++channel)
        Mix_Volume(channel, mixerVolume(device_->channelGains[channel] * effectsVolume_));
}

void SdlAudioEngine::pauseAll() {
    paused_ = true;
    if (!device_)
        return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioEngine::resumeAll() {
    paused_ = false;
    if (!device_)
        return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

} // namespace engine
