#pragma once

// How every screen listens: one single-touch listener whose touch-began always claims the
// touch, and a key listener; plus the screens' shared button press.

#include "engine/input/Listeners.h"
#include "engine/scene/Node.h"

#include <functional>

using TouchHandler = std::function<void(const engine::Touch&)>;

// `began` runs on touch-began, and the touch is claimed whatever it does; a cancelled touch
// is handled as ended.
void listenForTouches(engine::Node* screen, TouchHandler began, TouchHandler moved = {},
                      TouchHandler ended = {});
// Calls `onRelease` when the back key (code 6) is released; other keys are ignored.
void listenForBackKey(engine::Node* screen, std::function<void()> onRelease);

// Turns touch input on or off for the whole game.
void enableTouchInput(bool enabled);

// The press of a screen button: scale to 0.85 and back, `seconds` each way.
void pressButton(engine::Node* button, float seconds);

// Whether the node's bounding box (in its parent's space) holds a point given in scene space.
bool hitInParent(const engine::Node* node, engine::Vec2 scenePoint);
