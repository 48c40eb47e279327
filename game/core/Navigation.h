#pragma once

// The screens of the game, by name. Screens open each other in a circle (the sub-level screen
// opens an activity, an activity's last view comes back to the sub-level screen), so none of
// them includes another's header: each registers its scene factory here when the library
// starts, and the others ask for it by name.

#include "engine/scene/Layer.h"

enum class GameScreen {
    First,
    Main,
    Level,
    SubLevel,
    House,
    Playground,
    Bridge,
    TruckWash,
    FuelStation,
    Jigsaw,
};

// The building activity of a category: House (1), Playground (2), Bridge (3); category must be
// 1 to 3.
GameScreen activityScreen(int category);

using SceneFactory = engine::Ref<engine::Scene> (*)();

void registerScreen(GameScreen screen, SceneFactory factory);
// Whether the screen is part of this build.
bool isScreenInBuild(GameScreen screen);
// A new scene of the screen, or null when that screen is not part of this build.
engine::Ref<engine::Scene> createScreen(GameScreen screen);

// The sliding pages of the level and sub-level screens: one page is this many design points of
// the page layer's movement.
constexpr float kScreenPageWidth = 1300;

// The sub-level screen's page (from 0) that shows view `view` (1-based, four views to a page);
// view 1 for anything below it.
int subLevelPageOf(int view);
// Makes the category's sub-level screen show the page of view `view` the next time it opens,
// as if the child had slid it there (page and layer position together); category must be 1 to
// 3.
void showSubLevelPageOf(int category, int view);
