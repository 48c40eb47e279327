/*
 * Holds the one engine in a static slot that is filled on demand.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Math.h"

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
    // The old engine is destroyed here, so references obtained from audio() earlier must not be
    // used afterwards. After nullptr, the next audio() call creates the default.
    currentEngine() = std::move(engine);
}

float clampVolume(float volume) {
    return clampUnit(volume);
}

} // namespace engine
