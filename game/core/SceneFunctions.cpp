#include "game/core/SceneFunctions.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

#include <vector>

engine::Sprite* createSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                             float scaleX, float scaleY, int zOrder) {
    engine::Ref<engine::Sprite> sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    parent->addChild(sprite, zOrder);
    return sprite.get();
}

engine::Vec2 scaledPoint(float x, float y) {
    const engine::Size window = engine::Director::instance().winSize();
    const float designWidth = window.width < window.height ? 768.0f : 1024.0f;
    const float designHeight = window.width > window.height ? 768.0f : 1024.0f;
    return {x * window.width / designWidth, y * window.height / designHeight};
}

void tapSound() {
    engine::audio().playEffect("FruteTap.mp3");
}

void stopAllActionsOfChild(engine::Node* node) {
    // The references keep every child alive while the walk runs, even one that a stopped
    // call-back would have removed.
    const std::vector<engine::Ref<engine::Node>> snapshot = node->children();
    for (const engine::Ref<engine::Node>& child : snapshot)
        child->cleanup();
}
