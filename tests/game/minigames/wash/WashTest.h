#pragma once

// The truck wash in the headless harness, with a child's hands: the finger works in the wash
// layer's points (where the scene puts its tools and bubbles) and the fixture turns them into
// screen points, so every touch goes through the squeezed, banner-scaled layer as it would on
// a device.

#include "engine/director/Director.h"
#include "game/autoplay/WashStrokes.h"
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
    static Vec2 aimAt(Vec2 spot) { return spot - wash_strokes::kSprayFromFinger; }

    // --- what the scene shows ----------------------------------------------------------------
    std::vector<engine::Sprite*> bubbles() const {
        std::vector<engine::Sprite*> all;
        for (int i = 1; i <= wash->bubbleCount(); ++i)
            all.push_back(wash->bubble(i));
        return all;
    }
    engine::Rect bubbleArea() const { return wash_strokes::bubbleArea(*wash); }
    bool retired(int tool) const { return wash->tool(tool)->opacity() == kRetired; }

    // --- washing like a child ----------------------------------------------------------------
    // The child's strokes, as finger points in the layer (the bot's own).
    std::vector<Vec2> foamStrokes() const { return wash_strokes::foam(*wash); }
    std::vector<Vec2> brushStrokes() const { return wash_strokes::brush(*wash); }
    std::vector<Vec2> rinseStrokes() const { return wash_strokes::rinse(*wash); }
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
        const Vec2 at = fingerPoint + wash_strokes::kSprayFromFinger;
        return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
    }

    TruckWashView* wash = nullptr;
    engine::Scene* below = nullptr;
    Vec2 finger;
};

} // namespace wash_testing
