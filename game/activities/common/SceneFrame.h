#pragma once

// The frame every activity and mini-game scene builds around its own content: the completion
// panel, the menu tab that opens the exit popup (ExitPopup::addTo makes the popup), the wide
// layout's squeeze, the bottom anchor with the room left for a banner, the touch listener and
// the two ways a scene keeps the child's touches out while a step runs.
//
// These are steps, not a recipe: each scene calls them in the order its own creation needs.
// startFrame bundles the four steps that end most scenes' creation.

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/core/ScreenInput.h"

class SettingPanel;

// A new completion panel on `screen` at z-order 100.
SettingPanel* addCompletionPanel(engine::Node* screen);

// Where a scene puts its menu tab: the design point (x, 676) scaled to the window, `drop`
// points lower, at `zOrder` on the screen.
struct MenuTabPlace {
    float x = -48;
    int zOrder = 10;
    float drop = 20;
};
// "Menu.png" (scale 1) at its place on `screen`, tagged kMenuTabTag so that it closes the
// screen's exit popup as it opens it (game/screens/ExitPopup.h).
engine::Sprite* addMenuTab(engine::Node* screen, MenuTabPlace place);

// The wide layout: while isIphone5 is set, `root` is squeezed horizontally to 0.8.
void squeezeForWideLayout(engine::Node* root);
// Anchors `root` at its bottom centre and, every frame from the next one on, sets its vertical
// scale to BridgeClass::scaleMyView(), so the content shrinks towards the bottom edge while a
// banner shows.
void keepRoomForBanner(engine::Node* root);
// The scene's single-touch listener (touch-began always claims the touch), then touch input
// on for the whole game: the completion panel of the scene before may have turned it off.
void listenAndEnableTouches(engine::Node* screen, TouchHandler began, TouchHandler moved,
                            TouchHandler ended);
// The end of most scenes' creation: squeezeForWideLayout, keepRoomForBanner and
// listenAndEnableTouches on `root`, in that order.
void startFrame(engine::Node* root, TouchHandler began, TouchHandler moved, TouchHandler ended);

// A touch gate on a node: touches are ignored while the node runs any action. Arming it runs a
// plain delay on the node, so a step keeps touches out for its own time; anything else the
// node runs (a scene's opening sequence) holds the gate as well.
class TouchGate {
public:
    TouchGate() = default;
    explicit TouchGate(engine::Node* node) : m_node(node) {}

    void arm(float seconds);
    bool isHolding() const;
    engine::Node* node() const { return m_node; }

private:
    engine::Node* m_node = nullptr;
};

// The dispatcher lock: while locked, no touch or key event reaches any listener of the running
// scene (its menu tab, popup buttons and back key included). A step that locks must unlock from
// the call-back that ends its actions.
void lockTouches();
void unlockTouches();
