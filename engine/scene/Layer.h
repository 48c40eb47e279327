#pragma once

// Layer: a full-screen container. Its content size is the screen size, its position is its
// lower-left corner whatever its anchor point, and it scales and rotates about its anchor
// point (centre by default), so a screen can squeeze itself about the bottom centre with
// anchor (0.5, 0) and scale x 0.8.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Ref<Layer> create();

protected:
    Layer();
};

// Scene: the root of a tree that the director runs. Same geometry as a layer.
class Scene : public Node {
public:
    static Ref<Scene> create();
    // A new scene with `content` (a screen's layer) as its only child.
    static Ref<Scene> createWith(const Ref<Node>& content);

protected:
    Scene();
};

} // namespace engine
