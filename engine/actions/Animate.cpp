/*
 * Turns progress into a frame index and hands that frame's name to the sprite, calling setImage
 * only when the index changes.
 */
#include "engine/actions/Animate.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<Animation> Animation::create(std::vector<std::string> frames, float secondsPerFrame) {
    return Ref<Animation>(new Animation(std::move(frames), secondsPerFrame));
}

Ref<Animate> Animate::create(const Ref<Animation>& animation) {
    return Ref<Animate>(new Animate(animation));
}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    // Forgetting the last frame makes show(0) set the image again when the action is restarted,
    // even if frame 0 was the last one shown.
    m_shown = SIZE_MAX;
    show(0);
}

void Animate::update(float t) {
    const size_t count = m_animation->frames().size();
    if (count == 0)
        return;
    // Frame k covers [k, k+1) shares of the time; the end shows the last frame.
    size_t frame =
        t >= 1.0f ? count - 1
                  : static_cast<size_t>(std::floor(std::max(0.0f, t) * static_cast<float>(count)));
    // With 4 frames, t = 0.5 gives index 2, the third image.
    show(std::min(frame, count - 1));
}

void Animate::show(size_t frame) {
    if (frame == m_shown || frame >= m_animation->frames().size())
        return;
    if (auto* sprite = dynamic_cast<Sprite*>(target())) {
        sprite->setImage(m_animation->frames()[frame]);
        m_shown = frame;
    }
}

} // namespace engine
