#include "game/core/Navigation.h"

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
