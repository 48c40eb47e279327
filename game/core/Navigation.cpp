#include "game/core/Navigation.h"

#include "game/core/GameState.h"

#include <algorithm>
#include <array>

namespace {
std::array<SceneFactory, 10>& factories() {
    static std::array<SceneFactory, 10> table{};
    return table;
}
} // namespace

void registerScreen(GameScreen screen, SceneFactory factory) {
    factories()[static_cast<size_t>(screen)] = factory;
}

GameScreen activityScreen(int category) {
    return category == 1   ? GameScreen::House
           : category == 2 ? GameScreen::Playground
                           : GameScreen::Bridge;
}

bool isScreenInBuild(GameScreen screen) {
    return factories()[static_cast<size_t>(screen)] != nullptr;
}

engine::Ref<engine::Scene> createScreen(GameScreen screen) {
    SceneFactory factory = factories()[static_cast<size_t>(screen)];
    return factory ? factory() : nullptr;
}

int subLevelPageOf(int view) {
    return (std::max(view, 1) - 1) / 4;
}

void showSubLevelPageOf(int category, int view) {
    const int page = subLevelPageOf(view);
    SubLevelCounter[category] = page;
    // The layer rests one page width further left for each page the child has slid on.
    SubLevelMaintain[category] = {-kScreenPageWidth * static_cast<float>(page), 0};
}
