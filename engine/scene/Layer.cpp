/*
 * Builds the full-screen containers, layers and scenes, each sized from one shared screen size at
 * the moment it is constructed.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Screen.h"

namespace engine {

namespace {
Size& currentScreenSize() {
    static Size size{1024, 768};
    return size;
}
} // namespace

Size screenSize() {
    return currentScreenSize();
}
void setScreenSize(Size size) {
    // Layers and scenes that already exist keep the size they were built with, so set this before
    // creating those it should apply to.
    currentScreenSize() = size;
}

Ref<Layer> Layer::create() {
    return Ref<Layer>(new Layer());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(screenSize());
}

Ref<Scene> Scene::create() {
    return Ref<Scene>(new Scene());
}

Ref<Scene> Scene::createWith(const Ref<Node>& content) {
    Ref<Scene> scene = create();
    scene->addChild(content);
    return scene;
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(screenSize());
}

} // namespace engine
