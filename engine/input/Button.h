#pragma once

// A push button: an image (or none) that reports touch events to a handler. A button that
// is hit swallows the touch, so nothing behind it hears it. It cannot be hit when it or any
// ancestor is invisible, when an ancestor is scaled to 0, when it has no image, while it is
// disabled, or where its pass-through says so. While pressed it grows by its press zoom (0.1
// unless set; 0 turns it off).

#include "engine/input/Listeners.h"
#include "engine/scene/Sprite.h"

#include <functional>

namespace engine {

enum class ButtonEvent { Began, Moved, Ended, Cancelled };

class Button : public Sprite {
public:
    using Handler = std::function<void(Button* sender, ButtonEvent event)>;

    static Ref<Button> create(const std::string& image);
    // A button without an image: it exists but can never be hit.
    static Ref<Button> create();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setPressZoom(float zoom) { m_pressZoom = zoom; }
    // A touch that begins where `passes` answers true (a point in scene space) is neither hit
    // nor swallowed: it goes on to the listeners behind the button. Empty: none passes.
    void setPassThrough(std::function<bool(Vec2 worldPoint)> passes) {
        m_passes = std::move(passes);
    }

    // Whether a point in scene space falls on the button as drawn.
    bool hitTest(Vec2 worldPoint) const;

protected:
    Button();

private:
    void press();
    void unpress();

    Handler m_handler;
    std::function<bool(Vec2)> m_passes;
    bool m_enabled = true;
    float m_pressZoom = 0.1f;
    bool m_pressed = false;
    float m_restScaleX = 1, m_restScaleY = 1;
};

} // namespace engine
