/*
 * Turns touches on an image into events for one handler. The constructor binds a swallowing
 * listener whose began call-back decides whether a touch is the button's; a claimed touch then
 * reports its moves and its end or cancel to that same handler. The button stays enlarged from
 * began until the end or cancel.
 */
#include "engine/input/Button.h"

namespace engine {

Ref<Button> Button::create(const std::string& image) {
    Ref<Button> button(new Button());
    button->setImage(image);
    return button;
}

Ref<Button> Button::create() {
    return Ref<Button>(new Button());
}

Button::Button() {
    Ref<TouchListener> listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const Touch& touch) {
        if (!m_enabled || !hitTest(touch.location) || (m_passes && m_passes(touch.location)))
            return false;
        press();
        if (m_handler)
            m_handler(this, ButtonEvent::Began);
        return true;
    };
    listener->onMoved = [this](const Touch&) {
        if (m_handler)
            m_handler(this, ButtonEvent::Moved);
    };
    listener->onEnded = [this](const Touch& touch) {
        // Tested before unpress() shrinks the button, so a finger lifted on the enlarged edge
        // still counts as inside.
        const bool inside = hitTest(touch.location);
        unpress();
        if (m_handler)
            m_handler(this, inside ? ButtonEvent::Ended : ButtonEvent::Cancelled);
    };
    listener->onCancelled = [this](const Touch&) {
        unpress();
        if (m_handler)
            m_handler(this, ButtonEvent::Cancelled);
    };
    addListener(listener);
}

bool Button::hitTest(Vec2 worldPoint) const {
    if (!hasImage())
        return false;
    if (!isShown())
        return false;
    // A transform that cannot be inverted maps to a far point that no content holds.
    const Size size = contentSize();
    return Rect(0, 0, size.width, size.height).contains(convertToNodeSpace(worldPoint));
}

void Button::press() {
    // A second finger landing on a pressed button must not save the enlarged scale as the rest
    // scale: with zoom 0.1, 1 grows to 1.1, and a repeat would make it 1.21.
    if (m_pressed)
        return;
    m_pressed = true;
    m_restScaleX = scaleX();
    m_restScaleY = scaleY();
    if (m_pressZoom != 0)
        setScale(m_restScaleX * (1 + m_pressZoom), m_restScaleY * (1 + m_pressZoom));
}

void Button::unpress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_pressZoom != 0)
        setScale(m_restScaleX, m_restScaleY);
}

} // namespace engine
