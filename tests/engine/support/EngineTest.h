#pragma once

// Test fixture for the engine: a fresh director on a 1024 x 768 screen, images measured from a
// table, and a clock driven by hand.

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace engine::testing {

class ImageTable : public ImageSizeProvider {
public:
    std::map<std::string, Size> sizes;
    std::optional<Size> imageSize(const std::string& image) override {
        auto it = sizes.find(image);
        if (it == sizes.end())
            return std::nullopt;
        return it->second;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        images = std::make_shared<ImageTable>();
        setImageSizeProvider(images);
    }
    void TearDown() override {
        Director::instance().reset();
        setImageSizeProvider(nullptr);
    }

    Director& director() { return Director::instance(); }

    // Runs a plain scene and returns it.
    Ref<Scene> runScene() {
        Ref<Scene> scene = Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    // One frame of any length.
    void tick(double dt) { director().tick(dt); }
    // Whole frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            tick(1.0 / 60.0);
    }
    // Whole 1/60-s frames covering `seconds`.
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

    std::shared_ptr<ImageTable> images;
};

// A node that reports its destruction, to see when a scene tree is released.
class WatchedNode : public Node {
public:
    static Ref<WatchedNode> create(bool* destroyed) {
        Ref<WatchedNode> node(new WatchedNode());
        node->m_destroyed = destroyed;
        return node;
    }
    ~WatchedNode() override {
        if (m_destroyed)
            *m_destroyed = true;
    }

private:
    bool* m_destroyed = nullptr;
};

} // namespace engine::testing
