#pragma once

// The truck wash in the headless harness, with a child's hands: the finger works in the wash
// layer's points (where the scene puts its tools and bubbles) and the fixture turns them into
// screen points, so every touch goes through the squeezed, banner-scaled layer as it would on
// a device.

#include "engine/director/Director.h"
#include "game/core/GameState.h"
#include "game/minigames/wash/TruckWashView.h"
#include "tests/game/support/GameTest.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace wash_testing {

using engine::Rect;
using engine::Vec2;

class TruckWashTest : public game_testing::GameTest {
protected:
    static constexpr uint8_t kUsable = 255;
    static constexpr uint8_t kRetired = 254;
    // The guns reach the spot 100 points left of and 20 below the finger.
    static constexpr Vec2 kProbeFromFinger{-100, -20};

    // The wash as the house opens it: the only scene.
    TruckWashView* openWash(int vehicle, int category = 1) {
        WhichTruck = vehicle;
        WhichSubCatagory = category;
        run(TruckWashView::createScene());
        wash = screen<TruckWashView>();
        return wash;
    }
    // The wash as the playground and the bridge open it: pushed over their scene.
    TruckWashView* pushWash(int vehicle, int category) {
        run(engine::Scene::create());
        below = director().runningScene();
        WhichTruck = vehicle;
        WhichSubCatagory = category;
        director().pushScene(TruckWashView::createScene());
        frames(1);
        wash = screen<TruckWashView>();
        return wash;
    }

    // The vehicle drives in (1 + 5 s) and the foam gun follows (0.7 s).
    void waitForFoamGun() { advance(6.8); }

    // --- the finger, in the wash layer's points ---------------------------------------------
    Vec2 toScreen(Vec2 layerPoint) const { return wash->convertToWorldSpace(layerPoint); }
    void press(Vec2 layerPoint) {
        finger = toScreen(layerPoint);
        touchDown(finger);
        frames(1);
    }
    void moveTo(Vec2 layerPoint) {
        finger = toScreen(layerPoint);
        touchMove(finger);
        frames(1);
    }
    void lift() {
        touchUp(finger);
        frames(1);
    }
    // Where the finger goes for a gun to reach `spot`.
    static Vec2 aimAt(Vec2 spot) { return spot - kProbeFromFinger; }

    // --- what the scene shows ----------------------------------------------------------------
    std::vector<engine::Sprite*> bubbles() const {
        std::vector<engine::Sprite*> all;
        for (int i = 1; i <= wash->bubbleCount(); ++i)
            all.push_back(wash->bubble(i));
        return all;
    }
    // The box round every bubble's middle.
    Rect bubbleArea() const {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const engine::Sprite* bubble : bubbles()) {
            minX = std::min(minX, bubble->positionX());
            maxX = std::max(maxX, bubble->positionX());
            minY = std::min(minY, bubble->positionY());
            maxY = std::max(maxY, bubble->positionY());
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    bool retired(int tool) const { return wash->tool(tool)->opacity() == kRetired; }

    // --- washing like a child ----------------------------------------------------------------
    // The child's strokes, as finger points in the layer: scrubbing in rows over the vehicle
    // with the foam gun, sliding the brush back and forth across it, and spraying along three
    // lines over the soapy film with the water gun.
    std::vector<Vec2> foamStrokes() const {
        const Rect area = bubbleArea();
        std::vector<Vec2> path;
        bool rightwards = true;
        for (float y = area.minY(); y <= area.maxY() + 40; y += 80) {
            for (int step = 0; step <= 33; ++step) {
                const float t = static_cast<float>(step) / 33;
                path.push_back(
                    aimAt({area.minX() + area.size.width * (rightwards ? t : 1 - t), y}));
            }
            rightwards = !rightwards;
        }
        return path;
    }
    std::vector<Vec2> brushStrokes() const {
        const Rect area = bubbleArea();
        const float y = wash->toolHome(2).y;
        std::vector<Vec2> path;
        for (int pass = 0; pass < 40; ++pass)
            for (int step = 0; step <= 25; ++step) {
                const float t = static_cast<float>(step) / 25;
                path.push_back({area.minX() + area.size.width * (pass % 2 == 0 ? t : 1 - t), y});
            }
        return path;
    }
    std::vector<Vec2> rinseStrokes() const {
        const Rect film = wash->waterOverlay()->boundingBox();
        std::vector<Vec2> path;
        for (int pass = 0; pass < 20; ++pass) {
            const float y =
                film.midY() + film.size.height * 0.3f * static_cast<float>(pass % 3 - 1);
            for (int step = 0; step <= 50; ++step) {
                const float t = static_cast<float>(step) / 50;
                const float x =
                    film.minX() + film.size.width * (0.1f + 0.8f * (pass % 2 == 0 ? t : 1 - t));
                path.push_back(aimAt({x, y}));
            }
        }
        return path;
    }
    // Moves the finger along path[from...] until tool k is put away, at most `limit` moves.
    // Returns the number of moves made.
    size_t follow(const std::vector<Vec2>& path, int tool, size_t from = 0,
                  size_t limit = SIZE_MAX) {
        size_t moves = 0;
        for (size_t i = from; i < path.size() && moves < limit && !retired(tool); ++i, ++moves)
            moveTo(path[i]);
        return moves;
    }

    // Whole stages, from picking the tool up to lifting the finger.
    void foamLikeAChild() {
        press(wash->tool(1)->position());
        follow(foamStrokes(), 1);
        lift();
    }
    void rubLikeAChild(const std::function<void()>& afterMove = {}) {
        advance(0.8); // the brush comes in
        press(wash->tool(2)->position());
        for (const Vec2& point : brushStrokes()) {
            if (retired(2))
                break;
            moveTo(point);
            if (afterMove)
                afterMove();
        }
        lift();
    }
    // Returns the number of moves in which the water gun reached the soapy film.
    int rinseLikeAChild() {
        advance(1.8); // the water gun comes in after a second
        press(wash->tool(3)->position());
        const std::vector<Vec2> path = rinseStrokes();
        const Rect film = wash->waterOverlay()->boundingBox();
        const size_t moves = follow(path, 3);
        lift();
        int reached = 0;
        for (size_t i = 0; i < moves; ++i)
            reached += film.intersects(probeBoxAt(path[i])) ? 1 : 0;
        return reached;
    }

    // The guns' reach for a finger at `fingerPoint`.
    Rect probeBoxAt(Vec2 fingerPoint) const {
        const engine::Size size = wash->contactProbe()->contentSize();
        const Vec2 at = fingerPoint + kProbeFromFinger;
        return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
    }

    TruckWashView* wash = nullptr;
    engine::Scene* below = nullptr;
    Vec2 finger;
};

} // namespace wash_testing
