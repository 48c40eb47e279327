// The harness of the playground's scene tests: the activity harness with the playground in the
// build, a view opened as the sub-level screen opens it, and the child's glance at the hint.

#pragma once

#include "engine/media/Bitmap.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/guidance/Hand_Indication.h"
#include "game/vehicles/PA_Trucks.h"
#include "tests/game/support/ActivityTest.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace playground_testing {

// The box a node is drawn in, in window points: its content's corners through every transform
// above it.
inline engine::Rect windowBox(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    const engine::Vec2 corners[] = {node->convertToWorldSpace({0, 0}),
                                    node->convertToWorldSpace({size.width, 0}),
                                    node->convertToWorldSpace({0, size.height}),
                                    node->convertToWorldSpace({size.width, size.height})};
    engine::Vec2 low = corners[0];
    engine::Vec2 high = corners[0];
    for (const engine::Vec2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

class PlaygroundTest : public game_testing::ActivityTest<PlayGroundBuilding> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        registerScreen(GameScreen::Playground, &PlayGroundBuilding::createScene);
    }
    void TearDown() override {
        registerScreen(GameScreen::Playground, nullptr);
        ActivityTest::TearDown();
    }

    // Opens playground view `view` (built or not), as the sub-level screen does.
    PlayGroundBuilding* open(int view) {
        WhichSubCatagory = 2;
        PlayGroundVar = view;
        run(engine::Scene::createWith(PlayGroundBuilding::create()));
        lot = screen<PlayGroundBuilding>();
        return lot;
    }
    bool hintShown() const {
        const engine::Sprite* hand = lot->hint()->hand();
        return hand->isVisible() && hand->position() != Hand_Indication::kParkPosition;
    }
    // Waits, up to a minute, until a hint shows and the vehicle stands still.
    void waitForHint() {
        for (int i = 0; i < 3600 && (!hintShown() || vehicleBusy()); ++i)
            frames(1);
        ASSERT_TRUE(hintShown());
    }
    bool vehicleBusy() const { return lot->vehicleLayer(1)->numberOfRunningActions() > 0; }
    void tapHand() { tap(onScreen(lot->hint()->hand())); }
    // A point on the first vehicle layer, which is window-sized: near its lower left corner.
    void tapVehicle() {
        tap(lot->convertToWorldSpace(lot->vehicleLayer(1)->position() + engine::Vec2{150, 150}));
    }
    // Where the child sees a sprite: the window points of its image's drawn pixels (alpha over
    // half), every `step`-th row and column, through every transform above it.
    std::vector<engine::Vec2> drawnPoints(const engine::Sprite* sprite, int step = 1) {
        std::vector<engine::Vec2> points;
        const engine::Bitmap* image = textures->image(sprite->image());
        if (!image)
            return points;
        const float height = static_cast<float>(image->height());
        for (int row = 0; row < image->height(); row += step)
            for (int column = 0; column < image->width(); column += step)
                if (image->pixelAt(column, row) >> 24 > 128)
                    points.push_back(
                        sprite->convertToWorldSpace({static_cast<float>(column) + 0.5f,
                                                     height - static_cast<float>(row) - 0.5f}));
        return points;
    }
    // The lowest and highest of the drawn points, in window points.
    std::pair<float, float> drawnHeights(const engine::Sprite* sprite, int step = 1) {
        const std::vector<engine::Vec2> points = drawnPoints(sprite, step);
        if (points.empty())
            return {0, 0};
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.y < b.y; });
        return {low->y, high->y};
    }
    int progress() { return store().getInt("BuildGameView2"); }
    engine::Vec2 scenePoint(engine::Vec2 inLot) const { return lot->convertToWorldSpace(inLot); }
    bool touchesOn() { return director().eventDispatcher().isEnabled(); }

    PlayGroundBuilding* lot = nullptr;
};

} // namespace playground_testing
