// The end of each building category, walked as a child walks it: the category's last view is
// played to its end by the autoplay bot's touches, its vehicle goes to the closing mini-game,
// the child plays that and taps Next, the loading overlay comes, and the game lands back on the
// category's views. All three categories land the same way: on the page with the finished
// view's card, every card open, none pulsing as the newest, the screen taking touches.

#include "engine/platform/Input.h"
#include "game/app/GameApplication.h"
#include "game/autoplay/CategoryRun.h"
#include "game/autoplay/ScreenReading.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"
#include "tests/game/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr uint8_t kCardOpen = 255;
constexpr uint8_t kArrowEnabled = 255;
constexpr uint8_t kArrowDimmed = 150;
// Far more game time than a view, its mini-games and the way back take.
constexpr int kFrameLimit = 60 * 600;

struct CategoryEnd {
    const char* name;
    PlanActivity activity;
    int category;
    int lastView;
    int allDone;  // the stored counter once the last view is done
    int lastPage; // the sub-level page that shows the last view's card
};

const CategoryEnd kEnds[] = {
    {"house", PlanActivity::House, 1, 16, 17, 3},
    {"playground", PlanActivity::Playground, 2, 8, 9, 1},
    {"bridge", PlanActivity::Bridge, 3, 12, 13, 2},
};

// The completion panel of the running closing mini-game, or null.
const SettingPanel* closingPanel() {
    if (const PetrolView* fuel = findInRunningScene<PetrolView>())
        return fuel->settingPanel();
    if (const TruckWashView* wash = findInRunningScene<TruckWashView>())
        return wash->panel();
    return nullptr;
}

class CategoryEndTest : public game_testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerGameScreens();
    }

    // The child has done every view but the last, started the category on its first page and
    // come to the last view through Next.
    void reachLastView(const CategoryEnd& end) {
        restartDirector();
        resetGameState();
        isIphone5 = true;
        i5Width = 130;
        engine::closeSharedStore();
        applyFirstRunDefaults();
        UnlockLevel(end.category, end.lastView - 1);
        WhichSubCatagory = end.category;
        categoryView(end.category) = end.lastView;
        SubLevelCounter[end.category] = 0;
        SubLevelMaintain[end.category] = {0, 0};
    }

    // Plays the walk frame by frame until the views are up again (or the time is out), noting
    // what the child saw on the way.
    template <class Act> void walk(Act act) {
        Hands hands;
        InputSink sink;
        for (int frame = 0; frame < kFrameLimit && !landed(); ++frame) {
            if (!hands.isBusy())
                act(hands);
            hands.deliverStep(sink);
            frames(1);
            const SettingPanel* panel = closingPanel();
            sawNext = sawNext || (panel && nextShown(panel));
            sawLoading = sawLoading || findInRunningScene<LoadingScreen>() != nullptr;
        }
    }

    bool landed() { return !director().isInTransition() && screen<SubLevel_Screen>() != nullptr; }

    bool sawNext = false;
    bool sawLoading = false;
};

TEST_F(CategoryEndTest, EveryCategoryEndsOnItsViewsWithTheFinishedCardInSightAndAllOpen) {
    for (const CategoryEnd& end : kEnds) {
        SCOPED_TRACE(end.name);
        reachLastView(end);
        sawNext = sawLoading = false;
        const PlanItem lastView{end.activity, end.lastView};
        CategoryRun bot(lastView);
        ASSERT_TRUE(bot.isViewInBuild());
        run(createScreen(activityScreen(end.category)));
        walk([&](Hands& hands) { bot.act(hands); });
        ASSERT_TRUE(landed()) << "the walk ended on the " << runningScreenName();
        EXPECT_TRUE(sawNext) << "the closing mini-game showed no Next";
        EXPECT_TRUE(sawLoading) << "no loading overlay before the views";
        EXPECT_EQ(highestPlayableView(end.category), end.allDone);

        SubLevel_Screen* views = screen<SubLevel_Screen>();
        EXPECT_EQ(SubLevelCounter[end.category], end.lastPage);
        EXPECT_EQ(views->pageLayer()->position(),
                  Vec2(-1300 * static_cast<float>(end.lastPage), 0));
        const Vec2 lastCard = onScreen(views->view(end.lastView));
        EXPECT_TRUE(lastCard.x > 0 && lastCard.x < 1024 && lastCard.y > 0 && lastCard.y < 768)
            << "the finished view's card is off the window at " << lastCard.x << ", " << lastCard.y;
        EXPECT_EQ(views->nextArrow()->opacity(), kArrowDimmed);
        EXPECT_EQ(views->previousArrow()->opacity(), kArrowEnabled);
        ASSERT_EQ(views->viewCountShown(), end.lastView);
        for (int n = 1; n <= end.lastView; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(views->view(n)->opacity(), kCardOpen);
            EXPECT_EQ(views->view(n)->numberOfRunningActions(), 0u) << "a card pulses";
        }
        EXPECT_TRUE(director().eventDispatcher().isEnabled()) << "the views take no touches";
    }
}

} // namespace
