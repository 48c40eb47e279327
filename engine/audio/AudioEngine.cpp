#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& currentEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine& audio() {
    std::unique_ptr<AudioEngine>& engine = currentEngine();
    if (!engine)
        engine = std::make_unique<RecordingAudioEngine>();
    return *engine;
}

void setAudioEngine(std::unique_ptr<AudioEngine> engine) {
    currentEngine() = std::move(engine);
}

float clampVolume(float volume) {
    // Written so that NaN fails both tests and lands on 0.
    if (volume > 1.0f)
        return 1.0f;
    return volume > 0.0f ? volume : 0.0f;
}

} // namespace engine
