// The harness of an activity's scene tests: the game harness with the sub-level screen in the
// build (the way out of every activity), and the jigsaw that opens the views skipped as if it
// had been solved.

#pragma once

#include "game/core/Navigation.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/screens/SubLevel_Screen.h"
#include "tests/game/support/GameTest.h"

#include <gtest/gtest.h>

namespace game_testing {

// `Activity` names the scene class; its `jigsawDelay` is when its views push their jigsaw.
template <class Activity> class ActivityTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerScreen(GameScreen::SubLevel, &SubLevel_Screen::createScene);
    }
    void TearDown() override {
        registerScreen(GameScreen::SubLevel, nullptr);
        GameTest::TearDown();
    }

    // Lets the jigsaw come at the activity's delay and pops it at once, as if it had been
    // solved.
    void skipJigsaw() {
        advance(Activity::jigsawDelay);
        frames(1);
        ASSERT_NE(screen<JigsawView>(), nullptr) << "the jigsaw was not pushed";
        director().popScene();
        frames(1);
    }
};

} // namespace game_testing
