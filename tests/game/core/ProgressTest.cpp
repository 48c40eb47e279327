#include "game/core/Progress.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "tests/engine/support/EngineTest.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

class ProgressTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        folder =
            std::filesystem::temp_directory_path() / ("progress-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        openSharedStore(folder.string());
    }
    void TearDown() override {
        closeSharedStore();
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    void relaunch() {
        closeSharedStore();
        openSharedStore(folder.string());
    }
    int counter(int category) {
        return sharedStore().getInt("BuildGameView" + std::to_string(category));
    }

    std::filesystem::path folder;
};

TEST_F(ProgressTest, FirstLaunchWritesTheDefaultsOnce) {
    applyFirstRunDefaults();
    EXPECT_TRUE(sharedStore().getBool("isFirst"));
    for (int category = 1; category <= 3; ++category)
        EXPECT_EQ(counter(category), 1);

    UnlockLevel(2, 4);
    relaunch();
    applyFirstRunDefaults();
    EXPECT_EQ(counter(1), 1);
    EXPECT_EQ(counter(2), 5) << "a second launch changes nothing";
}

// A launch killed after the counters but before "isFirst" finds the defaults missing and
// writes them again; progress already there is kept.
TEST_F(ProgressTest, InterruptedFirstLaunchIsRepairedByTheNext) {
    sharedStore().setInt("BuildGameView1", 1);
    sharedStore().setInt("BuildGameView3", 4);
    relaunch();
    applyFirstRunDefaults();
    EXPECT_TRUE(sharedStore().getBool("isFirst"));
    EXPECT_EQ(counter(1), 1);
    EXPECT_EQ(counter(2), 1);
    EXPECT_EQ(counter(3), 4);
}

TEST_F(ProgressTest, UnlockLevelNeverLowersProgress) {
    sharedStore().setInt("BuildGameView1", 3);
    UnlockLevel(1, 5);
    EXPECT_EQ(counter(1), 6);
    UnlockLevel(1, 2);
    EXPECT_EQ(counter(1), 6);
    UnlockLevel(1, 6); // replaying the newest view moves on by one
    EXPECT_EQ(counter(1), 7);
    UnlockLevel(1, 16);
    EXPECT_EQ(counter(1), 17);
    relaunch();
    EXPECT_EQ(counter(1), 17) << "progress is on disk";
}

// Runs `sql` on the store file through a connection of its own, as another program would.
void runOnStoreFile(const std::filesystem::path& folder, const std::string& sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePathInFolder(folder.string()).c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
}

// A counter that a damaged or edited store holds as anything but a view number is repaired
// to the nearest sound value at the next launch, logged and written back, instead of
// leaving its category locked for good.
TEST_F(ProgressTest, UnsoundCountersAreRepairedAtEveryLaunch) {
    struct Case {
        const char* stored; // SQL value, or nullptr for a missing row
        int repaired;
        bool logged;
    } cases[] = {
        {"'five'", 1, true},         {"5.7", 5, true}, {"NULL", 1, true}, {"x'05'", 1, true},
        {"1099511627776", 17, true}, {"-5", 1, true},  {"0", 1, true},    {nullptr, 1, true},
        {"17", 17, false},           {"5", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        closeSharedStore();
        runOnStoreFile(
            folder,
            "DELETE FROM entries; INSERT INTO entries VALUES ('isFirst', 1)" +
                std::string(c.stored ? ", ('BuildGameView1', " + std::string(c.stored) + ")" : ""));
        std::vector<std::string> lines;
        setLogSink([&](LogPriority, const std::string& tag, const std::string& text) {
            if (tag == "progress" && text.find("BuildGameView1") != std::string::npos)
                lines.push_back(text);
        });
        openSharedStore(folder.string());
        applyFirstRunDefaults();
        EXPECT_EQ(highestPlayableView(1), c.repaired);
        setLogSink(nullptr);
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u) << "logged once";
        relaunch();
        EXPECT_EQ(sharedStore().read("BuildGameView1").kind, StoredValue::Kind::Integer);
        EXPECT_EQ(counter(1), c.repaired) << "written back";
    }
}

// Another program holding the store locked for the whole launch: the defaults must not take
// the failed reads for a fresh store and write view 1 over view 5.
TEST_F(ProgressTest, LockedStoreIsNeitherResetNorLowered) {
    sharedStore().setBool("isFirst", true);
    sharedStore().setInt("BuildGameView1", 5);
    closeSharedStore();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePathInFolder(folder.string()).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    openSharedStore(folder.string());
    applyFirstRunDefaults();
    UnlockLevel(1, 1); // an early view replayed while the store is locked
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    relaunch();
    EXPECT_EQ(counter(1), 5);
    EXPECT_EQ(counter(2), 0) << "no defaults written from reads that failed";
    applyFirstRunDefaults();
    EXPECT_EQ(counter(2), 1);
}

Ref<Scene> taggedScene(int tag) {
    Ref<Scene> scene = Scene::create();
    scene->setTag(tag);
    return scene;
}

TEST_F(ProgressTest, RedirectMovesToTheNextViewOrBackToTheViews) {
    registerScreen(GameScreen::House, [] { return taggedScene(1); });
    registerScreen(GameScreen::Playground, [] { return taggedScene(2); });
    registerScreen(GameScreen::Bridge, [] { return taggedScene(3); });
    registerScreen(GameScreen::SubLevel, [] { return taggedScene(4); });
    struct Case {
        int category, view;
        int expectedScene, expectedView;
    } cases[] = {
        {1, 1, 1, 2}, {1, 15, 1, 16}, {1, 16, 4, 16}, {2, 7, 2, 8},
        {2, 8, 4, 8}, {3, 11, 3, 12}, {3, 12, 4, 12}, {0, 5, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.view));
        director().reset();
        director().runWithScene(taggedScene(99));
        // Redirects come from a mini-game pushed over the activity.
        director().pushScene(taggedScene(98));
        frames(1);
        WhichSubCatagory = c.category;
        HSV_WhichView = PlayGroundVar = BridgeSubView = c.view;
        RedirectToScreen();
        advance(1.1);
        ASSERT_NE(director().runningScene(), nullptr);
        EXPECT_EQ(director().runningScene()->tag(), c.expectedScene);
        EXPECT_EQ(director().sceneStackSize(), 1u)
            << "the activity under the mini-game is released";
        const int view = c.category == 1   ? HSV_WhichView
                         : c.category == 2 ? PlayGroundVar
                                           : BridgeSubView;
        if (c.category != 0) {
            EXPECT_EQ(view, c.expectedView);
        }
    }
    for (GameScreen screen :
         {GameScreen::House, GameScreen::Playground, GameScreen::Bridge, GameScreen::SubLevel})
        registerScreen(screen, nullptr);
}

// Next carries the child from view to view without sliding the sub-level pages, so when the
// views come back they are turned to the card of the view just finished.
TEST_F(ProgressTest, BackOnTheViewsThePagesShowTheFinishedView) {
    registerScreen(GameScreen::House, [] { return taggedScene(1); });
    registerScreen(GameScreen::SubLevel, [] { return taggedScene(4); });
    struct Case {
        int category, view;
        int expectedScene, expectedPage;
    } cases[] = {
        {1, 16, 4, 3}, // the house's last view
        {1, 5, 1, 0},  // on to view 6: the page the child chose stays
        {3, 9, 4, 2},  // the bridge's next view is not in this build
        {2, 8, 4, 1},  // the playground's last view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.view));
        director().reset();
        director().runWithScene(taggedScene(99));
        frames(1);
        WhichSubCatagory = c.category;
        categoryView(c.category) = c.view;
        SubLevelCounter[c.category] = 0;
        SubLevelMaintain[c.category] = {0, 0};
        RedirectToScreen();
        advance(1.1);
        ASSERT_NE(director().runningScene(), nullptr);
        EXPECT_EQ(director().runningScene()->tag(), c.expectedScene);
        EXPECT_EQ(SubLevelCounter[c.category], c.expectedPage);
        EXPECT_EQ(SubLevelMaintain[c.category].x, -1300.0f * static_cast<float>(c.expectedPage));
    }
    registerScreen(GameScreen::House, nullptr);
    registerScreen(GameScreen::SubLevel, nullptr);
}

} // namespace
