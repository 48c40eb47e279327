/*
 * Gives a screen its shared frame: root scaling, touch handlers, completion panel and menu tab.
 * Touches are held back in two ways, by switching input off as a whole or by a timed gate that
 * callers must ask.
 */
#include "game/activities/common/SceneFrame.h"

#include "engine/actions/Actions.h"
#include "game/core/GameState.h"
#include "game/core/SceneFunctions.h"
#include "game/host/BridgeClass.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/SettingPanel.h"

using namespace engine;

SettingPanel* addCompletionPanel(Node* screen) {
    // The local reference ends on return, so the raw pointer handed back relies on the screen
    // keeping its child.
    Ref<SettingPanel> panel = SettingPanel::create();
    screen->addChild(panel, 100);
    return panel.get();
}

Sprite* addMenuTab(Node* screen, MenuTabPlace place) {
    const Vec2 at = scaledPoint(place.x, 676);
    Sprite* tab = createSprite(screen, "Menu.png", {at.x, at.y - place.drop}, 1, 1, place.zOrder);
    tab->setTag(kMenuTabTag);
    return tab;
}

void squeezeForWideLayout(Node* root) {
    if (isIphone5)
        root->setScaleX(0.8f);
}

void keepRoomForBanner(Node* root) {
    // With the anchor at the bottom centre, a smaller vertical scale frees space at the top.
    root->setAnchorPoint({0.5f, 0});
    // A timer rather than the node's update, so a scene keeps its update for its own work.
    root->schedule(
        "roomForBanner", [root](float) { root->setScaleY(BridgeClass::scaleMyView()); }, 0);
}

void listenAndEnableTouches(Node* screen, TouchHandler began, TouchHandler moved,
                            TouchHandler ended) {
    listenForTouches(screen, std::move(began), std::move(moved), std::move(ended));
    enableTouchInput(true);
}

void startFrame(Node* root, TouchHandler began, TouchHandler moved, TouchHandler ended) {
    squeezeForWideLayout(root);
    keepRoomForBanner(root);
    listenAndEnableTouches(root, std::move(began), std::move(moved), std::move(ended));
}

void TouchGate::arm(float seconds) {
    m_node->runAction(DelayTime::create(seconds));
}

// Any action running on the node counts, so it should carry only these delays; arming 0.5 s
// doesn't shorten a 1.8 s wait.
bool TouchGate::isHolding() const {
    return m_node->numberOfRunningActions() > 0;
}

void lockTouches() {
    enableTouchInput(false);
}

void unlockTouches() {
    enableTouchInput(true);
}
