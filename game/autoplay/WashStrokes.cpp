/*
 * Turns the bubbles' positions and the water film's box into lists of finger points, one list for
 * each washing tool. The foam and brush strokes span bubbleArea, while the rinse follows the film.
 * Both guns' points pass through aimAt; the brush's do not.
 */
#include "game/autoplay/WashStrokes.h"

#include "game/minigames/wash/TruckWashView.h"

#include <algorithm>

using engine::Rect;
using engine::Vec2;

namespace wash_strokes {

namespace {

// Where the finger goes for a gun to reach `spot`.
Vec2 aimAt(Vec2 spot) {
    // Finger plus offset must land on the spot, so the offset is taken away here.
    return spot - kSprayFromFinger;
}

// 0 to 1 and back, pass after pass.
float along(int pass, float t) {
    // Odd passes run backwards, so pass 1 starts at 1, where pass 0 ended, and the finger never
    // jumps sideways.
    return pass % 2 == 0 ? t : 1 - t;
}

} // namespace

Rect bubbleArea(const TruckWashView& wash) {
    // The limits start inside out; with no bubbles they stay so, which the minX > maxX test
    // detects.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // Bubbles are numbered from 1, hence the inclusive end.
    for (int i = 1; i <= wash.bubbleCount(); ++i) {
        const Vec2 at = wash.bubble(i)->position();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    if (minX > maxX)
        return {300, 200, 400, 200};
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<Vec2> foam(const TruckWashView& wash) {
    const Rect area = bubbleArea(wash);
    std::vector<Vec2> path;
    int row = 0;
    // The extra 40, half a row, keeps the last row within 40 of the top edge: bubbles from y 200
    // to 300 get rows at 200 and 280.
    for (float y = area.minY(); y <= area.maxY() + 40; y += 80, ++row)
        for (int step = 0; step <= 33; ++step) {
            const float t = static_cast<float>(step) / 33;
            path.push_back(aimAt({area.minX() + area.size.width * along(row, t), y}));
        }
    return path;
}

std::vector<Vec2> brush(const TruckWashView& wash) {
    const Rect area = bubbleArea(wash);
    const float y = wash.toolHome(2).y;
    std::vector<Vec2> path;
    for (int pass = 0; pass < 40; ++pass)
        for (int step = 0; step <= 25; ++step) {
            const float t = static_cast<float>(step) / 25;
            path.push_back({area.minX() + area.size.width * along(pass, t), y});
        }
    return path;
}

std::vector<Vec2> rinse(const TruckWashView& wash) {
    const Rect film = wash.waterOverlay()->boundingBox();
    std::vector<Vec2> path;
    for (int pass = 0; pass < 20; ++pass) {
        // The row cycles through -1, 0 and 1: a film 200 high is crossed 60 below its middle, at
        // it and 60 above.
        const float y = film.midY() + film.size.height * 0.3f * static_cast<float>(pass % 3 - 1);
        for (int step = 0; step <= 50; ++step) {
            const float t = static_cast<float>(step) / 50;
            path.push_back(
                aimAt({film.minX() + film.size.width * (0.1f + 0.8f * along(pass, t)), y}));
        }
    }
    return path;
}

} // namespace wash_strokes
