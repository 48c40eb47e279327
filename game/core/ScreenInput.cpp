#include "game/core/ScreenInput.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

using namespace engine;

void listenForTouches(Node* screen, TouchHandler began, TouchHandler moved, TouchHandler ended) {
    Ref<TouchListener> listener = TouchListener::create();
    listener->onBegan = [began = std::move(began)](const Touch& touch) {
        if (began)
            began(touch);
        return true;
    };
    listener->onMoved = std::move(moved);
    // A touch the system takes away (the window lost focus) ends where it was, so nothing
    // stays dragged without a finger.
    listener->onCancelled = ended;
    listener->onEnded = std::move(ended);
    screen->addListener(listener);
}

void listenForBackKey(Node* screen, std::function<void()> onRelease) {
    Ref<KeyboardListener> listener = KeyboardListener::create();
    listener->onReleased = [onRelease = std::move(onRelease)](KeyCode key) {
        if (key == KeyCode::Back && onRelease)
            onRelease();
    };
    screen->addListener(listener);
}

void enableTouchInput(bool enabled) {
    Director::instance().eventDispatcher().setEnabled(enabled);
}

void pressButton(Node* button, float seconds) {
    button->runAction(
        Sequence::create({ScaleTo::create(seconds, 0.85f), ScaleTo::create(seconds, 1.0f)}));
}

bool hitInParent(const Node* node, Vec2 scenePoint) {
    const Vec2 local = node->parent() ? node->parent()->convertToNodeSpace(scenePoint) : scenePoint;
    return node->boundingBox().contains(local);
}
