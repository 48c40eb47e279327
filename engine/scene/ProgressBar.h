#pragma once

// A bar progress indicator: shows part of a sprite's image, from 0 to 100 percent.
// The midpoint is where the bar grows from (fractions of the image, (0, 0) = lower left) and
// the change rate says along which axes it grows: midpoint (0, 0) with rate (1, 0) fills
// from the left; midpoint (1, 0) with rate (1, 0) is anchored on the right, so lowering the
// percentage empties it towards the right.

#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    static Ref<ProgressBar> create(const Ref<Sprite>& sprite);

    Sprite* sprite() const { return m_sprite.get(); }

    float percentage() const { return m_percentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);

    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    void setBarChangeRate(Vec2 rate) { m_changeRate = rate; }

    // The visible part of the image in the bar's local space (which is the image's).
    Rect visibleRect() const;

protected:
    explicit ProgressBar(const Ref<Sprite>& sprite);

private:
    Ref<Sprite> m_sprite;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_changeRate{1, 1};
};

} // namespace engine
