/*
 * Drives the one store that the whole process shares: closing it leaves an empty store in memory,
 * opening it on a folder puts a file behind it. Values are written, the store is closed and opened
 * again, and the result is compared. A forked child plays the second game on a folder that the
 * parent still holds open.
 */
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::TemporaryFolder;

class SharedStore : public ::testing::Test {
protected:
    // The shared store outlives a test, so it is closed on both sides to keep values from leaking
    // into the next one.
    void SetUp() override { closeSharedStore(); }
    void TearDown() override { closeSharedStore(); }
};

TEST_F(SharedStore, IsUsableInMemoryBeforeItIsOpened) {
    sharedStore().setInt("BuildGameView1", 3);
    EXPECT_EQ(sharedStore().getInt("BuildGameView1"), 3);
    closeSharedStore();
    EXPECT_EQ(sharedStore().getInt("BuildGameView1"), 0) << "nothing of it was saved";
}

TEST_F(SharedStore, OpensTheStoreOfAFolderMakingTheFolder) {
    TemporaryFolder root;
    // Neither data nor dir exists yet, so both levels have to be made.
    const std::string folder = root.file("data/dir");
    openSharedStore(folder);
    sharedStore().setBool("isFirst", true);
    EXPECT_TRUE(std::filesystem::is_regular_file(storePathInFolder(folder)));

    closeSharedStore();
    // Closed, the shared store is in memory and empty again, so the true read after reopening must
    // come from the file.
    EXPECT_FALSE(sharedStore().getBool("isFirst"));
    openSharedStore(folder);
    EXPECT_TRUE(sharedStore().getBool("isFirst"));
    // Opening the same folder again while it is open replaces the store with itself.
    openSharedStore(folder);
    EXPECT_TRUE(sharedStore().getBool("isFirst"));
}

TEST_F(SharedStore, DefaultDataFolderIsTheUsersDataFolderForTheApplication) {
    TemporaryFolder home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string folder = defaultDataFolder("Studio", "Builder");
    previous ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, home.path() + "/Studio/Builder/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(storePathInFolder(folder), folder + "progress.sqlite");
}

// A second game on the same data folder (a second window, a second launch) plays with the
// progress it finds but never writes: two writers would each keep their own view of it.
TEST_F(SharedStore, SecondGameOnTheSameFolderReadsButNeverWrites) {
    TemporaryFolder folder;
    openSharedStore(folder.path());
    sharedStore().setInt("BuildGameView1", 5);

    // The child reports through its exit status, one bit for each check: 6 would mean that checks
    // 2 and 4 both failed.
    pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        int status = 0;
        {
            testing::StoreLogCapture log;
            openSharedStore(folder.path());
            status |= sharedStore().getInt("BuildGameView1") == 5 ? 0 : 1;
            sharedStore().setInt("BuildGameView1", 1);
            sharedStore().setBool("isFirst", true);
            status |= sharedStore().getInt("BuildGameView1") == 1 ? 0 : 2;
            closeSharedStore();
            status |= !log.lines.empty() && log.lines[0].find("another game") != std::string::npos
                          ? 0
                          : 4;
        }
        // Skips destructors and exit handlers. A normal return would remove the temporary folder
        // that the parent still uses and run the remaining tests a second time.
        _exit(status);
    }
    int status = -1;
    waitpid(second, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not read, 2: not kept in memory, 4: not logged";
    // The child set 1 and true in its own memory. The parent must still see 5 and no flag.
    EXPECT_EQ(sharedStore().getInt("BuildGameView1"), 5);
    EXPECT_FALSE(sharedStore().getBool("isFirst"));

    // Once the first game has gone, the next one saves again.
    closeSharedStore();
    openSharedStore(folder.path());
    sharedStore().setInt("BuildGameView1", 6);
    closeSharedStore();
    EXPECT_EQ(KeyValueStore(storePathInFolder(folder.path())).getInt("BuildGameView1"), 6);
}

} // namespace
} // namespace engine
