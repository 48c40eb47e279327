#pragma once

// Frame animation: a sprite shows a list of images in turn. Frame 1 shows as soon as the
// action starts, each frame lasts `secondsPerFrame`, the last frame stays when it ends, and
// the sprite takes each frame's size.

#include "engine/actions/IntervalAction.h"

#include <string>
#include <vector>

namespace engine {

class Animation : public RefCounted {
public:
    static Ref<Animation> create(std::vector<std::string> frames, float secondsPerFrame);

    const std::vector<std::string>& frames() const { return m_frames; }
    float secondsPerFrame() const { return m_secondsPerFrame; }
    double duration() const { return m_frames.size() * static_cast<double>(m_secondsPerFrame); }

private:
    Animation(std::vector<std::string> frames, float secondsPerFrame)
        : m_frames(std::move(frames)), m_secondsPerFrame(secondsPerFrame) {}
    std::vector<std::string> m_frames;
    float m_secondsPerFrame;
};

class Animate : public IntervalAction {
public:
    // Does nothing on a node that is not a sprite.
    static Ref<Animate> create(const Ref<Animation>& animation);

    void start(Node* target) override;
    void update(float t) override;

private:
    explicit Animate(const Ref<Animation>& animation)
        : IntervalAction(animation->duration()), m_animation(animation) {}
    void show(size_t frame);
    Ref<Animation> m_animation;
    size_t m_shown = SIZE_MAX;
};

} // namespace engine
