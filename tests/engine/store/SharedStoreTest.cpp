#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::TemporaryFolder;

class SharedStore : public ::testing::Test {
protected:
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
    const std::string folder = root.file("data/dir");
    openSharedStore(folder);
    sharedStore().setBool("isFirst", true);
    EXPECT_TRUE(std::filesystem::is_regular_file(storePathInFolder(folder)));

    closeSharedStore();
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
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string folder = defaultDataFolder("Studio", "Builder");
    previous ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(folder, home.path() + "/Studio/Builder/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(storePathInFolder(folder), folder + "progress.sqlite");
}

} // namespace
} // namespace engine
