#include "engine/store/KeyValueStore.h"

#include "tests/engine/store/StoreTestSupport.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace engine {
namespace {

using testing::StoreLogCapture;
using testing::TemporaryFolder;

// The same contract holds for a store with a file and for one in memory.
class EveryStore : public ::testing::TestWithParam<bool> {
protected:
    EveryStore()
        : store(GetParam() ? std::make_unique<KeyValueStore>(folder.file("progress.sqlite"))
                           : std::make_unique<KeyValueStore>()) {}

    TemporaryFolder folder;
    std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(KeyValueStore, EveryStore, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithFile" : "InMemory"; });

TEST_P(EveryStore, AbsentKeysReadAsTheDefault) {
    EXPECT_FALSE(store->getBool("isFirst"));
    EXPECT_TRUE(store->getBool("isFirst", true));
    EXPECT_EQ(store->getInt("BuildGameView1"), 0);
    EXPECT_EQ(store->getInt("BuildGameView1", 7), 7);
}

TEST_P(EveryStore, WritesAreVisibleAtOnceAndOverwrite) {
    for (int value : {1, 0, -1, 17, INT_MAX, INT_MIN}) {
        store->setInt("BuildGameView2", value);
        EXPECT_EQ(store->getInt("BuildGameView2", 12345), value);
    }
    store->setBool("isFirst", true);
    EXPECT_TRUE(store->getBool("isFirst"));
    store->setBool("isFirst", false);
    EXPECT_FALSE(store->getBool("isFirst", true));
    // Other keys are untouched by all of that.
    EXPECT_EQ(store->getInt("BuildGameView1", -5), -5);
}

TEST_P(EveryStore, BoolsAndIntegersShareTheirKeys) {
    store->setBool("flag", true);
    EXPECT_EQ(store->getInt("flag"), 1);
    store->setInt("counter", 5);
    EXPECT_TRUE(store->getBool("counter"));
    store->setInt("counter", 0);
    EXPECT_FALSE(store->getBool("counter", true));
}

TEST(KeyValueStore, ReopeningTheFileKeepsEveryValue) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    {
        KeyValueStore store(path);
        store.setBool("isFirst", true);
        for (int category = 1; category <= 3; ++category)
            store.setInt("BuildGameView" + std::to_string(category), 1);
        store.setInt("BuildGameView2", 9);
        store.flush();
    }
    KeyValueStore store(path);
    EXPECT_TRUE(store.getBool("isFirst"));
    EXPECT_EQ(store.getInt("BuildGameView1"), 1);
    EXPECT_EQ(store.getInt("BuildGameView2"), 9);
    EXPECT_EQ(store.getInt("BuildGameView3"), 1);
}

TEST(KeyValueStore, KeysAreDataNeverSql) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    const std::string keys[] = {
        "it's", "x'); DROP TABLE entries; --", "\"quoted\"", "?1",
        "",     std::string("with\0nul", 8),   "with",       "Bagger \xC3\xBC"};
    {
        KeyValueStore store(path);
        store.setInt("BuildGameView1", 4);
        int value = 100;
        for (const std::string& key : keys)
            store.setInt(key, value++);
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("BuildGameView1"), 4);
    int value = 100;
    for (const std::string& key : keys)
        EXPECT_EQ(store.getInt(key), value++) << "key \"" << key << "\"";
}

TEST(KeyValueStore, FileAndJournalAreOwnerOnlyWhateverTheUmask) {
    for (mode_t mask : {0000, 0022, 0077, 0277}) {
        TemporaryFolder folder;
        const std::string path = folder.file("progress.sqlite");
        mode_t previous = umask(mask);
        {
            KeyValueStore store(path);
            store.setInt("BuildGameView1", 2); // makes the journal
        }
        umask(previous);
        for (const std::string& file : {path, path + "-journal"}) {
            struct stat status {};
            ASSERT_EQ(stat(file.c_str(), &status), 0) << file;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << file << " with umask " << std::oct << mask;
        }
    }
}

// Another process holding the file locked makes every read and write fail, as a full disk or
// a read-only file makes the writes fail; the tests run as root, which no file mode stops.
TEST(KeyValueStore, RuntimeFailuresNeitherCrashNorLoseTheRunsValues) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    KeyValueStore store(path);
    store.setInt("BuildGameView1", 7);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        StoreLogCapture log;
        EXPECT_EQ(store.getInt("BuildGameView1", -1), -1) << "a failed read gives the default";
        store.setInt("BuildGameView2", 5);
        store.setBool("isFirst", true);
        EXPECT_EQ(store.getInt("BuildGameView2"), 5) << "a failed write stays visible";
        EXPECT_TRUE(store.getBool("isFirst"));
        store.flush();
        EXPECT_EQ(store.getInt("BuildGameView2"), 5);
        EXPECT_EQ(log.lines.size(), 1u) << "only the first failure is logged";
    }
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store.flush();
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("BuildGameView1"), 7);
    EXPECT_EQ(reopened.getInt("BuildGameView2"), 5) << "flush saved the write that failed";
    EXPECT_TRUE(reopened.getBool("isFirst"));
}

TEST(KeyValueStore, FileLockedAtOpenIsLeftUntouchedNotTakenForDamage) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    KeyValueStore(path).setInt("BuildGameView1", 7);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        StoreLogCapture log;
        KeyValueStore store(path);
        store.setInt("BuildGameView1", 8);
        EXPECT_EQ(store.getInt("BuildGameView1"), 8) << "the run goes on in memory";
        EXPECT_EQ(log.lines.size(), 1u);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(folder.fileNames(),
              (std::vector<std::string>{"progress.sqlite", "progress.sqlite-journal"}));
    EXPECT_EQ(KeyValueStore(path).getInt("BuildGameView1"), 7);
}

TEST(KeyValueStore, UnopenableFileLeavesAStoreInMemory) {
    TemporaryFolder folder;
    StoreLogCapture log;
    KeyValueStore store(folder.file("missing folder/progress.sqlite"));
    store.setInt("BuildGameView3", 3);
    EXPECT_EQ(store.getInt("BuildGameView3"), 3);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(folder.fileNames().empty());
}

} // namespace
} // namespace engine
