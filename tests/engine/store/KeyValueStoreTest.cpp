/*
 * Writes values through one store object and reads them back through the same object, through a
 * second object on the same file, or past it with raw SQLite. The parameterised tests run once
 * with a file and once in memory. The locked-store tests keep a second SQLite connection on the
 * same file, to hold its lock or change a value behind the store's back. The others check
 * reopening, odd keys, file modes, foreign value types and a path that cannot be opened.
 */
#include "engine/store/KeyValueStore.h"

#include "tests/engine/store/StoreTestSupport.h"

#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace engine {
namespace {

using testing::StoreLogCapture;
using testing::TemporaryFolder;

// The same contract holds for a store with a file and for one in memory.
class EveryStore : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the constructor: true passes a path inside the temporary folder, false
    // passes none and gives a store in memory.
    EveryStore()
        : store(GetParam() ? std::make_unique<KeyValueStore>(folder.file("progress.sqlite"))
                           : std::make_unique<KeyValueStore>()) {}

    // Declared before the store, so the folder exists when the store opens its file and is removed
    // only after the store has been destroyed.
    TemporaryFolder folder;
    std::unique_ptr<KeyValueStore> store;
};

// Turns the parameter into a suffix, so a failure names its variant, as in
// AbsentKeysReadAsTheDefault/WithFile.
INSTANTIATE_TEST_SUITE_P(KeyValueStore, EveryStore, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithFile" : "InMemory"; });

TEST_P(EveryStore, AbsentKeysReadAsTheDefault) {
    // Each key is read twice with different defaults. If the first read saved its default, the
    // second would give that instead of its own: 0 instead of 7 for the integer.
    EXPECT_FALSE(store->getBool("isFirst"));
    EXPECT_TRUE(store->getBool("isFirst", true));
    EXPECT_EQ(store->getInt("BuildGameView1"), 0);
    EXPECT_EQ(store->getInt("BuildGameView1", 7), 7);
}

TEST_P(EveryStore, WritesAreVisibleAtOnceAndOverwrite) {
    // The two ends of int show a value cut short on its way. 12345 is not in the list, so a lost
    // write cannot pass for a stored 0.
    for (int value : {1, 0, -1, 17, INT_MAX, INT_MIN}) {
        store->setInt("BuildGameView2", value);
        EXPECT_EQ(store->getInt("BuildGameView2", 12345), value);
    }
    store->setBool("isFirst", true);
    EXPECT_TRUE(store->getBool("isFirst"));
    store->setBool("isFirst", false);
    // The default is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(store->getBool("isFirst", true));
    // Other keys are untouched by all of that.
    EXPECT_EQ(store->getInt("BuildGameView1", -5), -5);
}

TEST_P(EveryStore, BoolsAndIntegersShareTheirKeys) {
    // A bool is kept as an integer, true as 1. Read as a bool, 5 gives true and 0 gives false,
    // even where the default is true.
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
        // The inner scope destroys this store before the second one opens, so what the second
        // reads can only come from the file.
        KeyValueStore store(path);
        store.setBool("isFirst", true);
        for (int category = 1; category <= 3; ++category)
            store.setInt("BuildGameView" + std::to_string(category), 1);
        // Replaces the 1 from the loop. The file must hold the last value, 9, and leave the
        // neighbours 1 and 3 at 1.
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
    // The length of 8 keeps the part after the nul. Without it the string would end there and
    // equal the next key, "with", whose 106 would then overwrite this key's 105.
    const std::string keys[] = {
        "it's", "x'); DROP TABLE entries; --", "\"quoted\"", "?1",
        "",     std::string("with\0nul", 8),   "with",       "Bagger \xC3\xBC"};
    {
        KeyValueStore store(path);
        // Written before the odd keys. Reading 4 at the end shows that the key with DROP TABLE in
        // it left the table alone.
        store.setInt("BuildGameView1", 4);
        int value = 100;
        for (const std::string& key : keys)
            store.setInt(key, value++);
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("BuildGameView1"), 4);
    // Counts from 100 again in the same order as the writes, so two keys taken for one another
    // show up as a wrong number.
    int value = 100;
    for (const std::string& key : keys)
        EXPECT_EQ(store.getInt(key), value++) << "key \"" << key << "\"";
}

TEST(KeyValueStore, FileAndJournalAreOwnerOnlyWhateverTheUmask) {
    // Mask 0 takes nothing away, so a wide creation mode would show. Mask 0277 takes the owner's
    // write bit: a file created with 0600 would end up as 0400, so the creation mode alone cannot
    // give the expected result.
    for (mode_t mask : {0000, 0022, 0077, 0277}) {
        TemporaryFolder folder;
        const std::string path = folder.file("progress.sqlite");
        // The umask belongs to the whole process. It is set after the folder is made, which needs
        // its own write bit, and put back before the checks.
        mode_t previous = umask(mask);
        {
            KeyValueStore store(path);
            store.setInt("BuildGameView1", 2); // makes the journal
        }
        umask(previous);
        // The store is closed by now, yet the journal must still be there for stat to succeed.
        for (const std::string& file : {path, path + "-journal"}) {
            struct stat status {};
            ASSERT_EQ(stat(file.c_str(), &status), 0) << file;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << file << " with umask " << std::oct << mask;
        }
    }
}

// Another connection (a backup tool, a second game) holding the file locked past the busy
// timeout: reads say they failed instead of reading as absent, and writes wait in memory.
class LockedStore : public ::testing::Test {
protected:
    void SetUp() override {
        // This temporary store is gone at the end of the statement, leaving a file with its table
        // and a 5 for the second connection to open.
        KeyValueStore(path).setInt("BuildGameView1", 5);
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(other); }
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement.
    // The COMMIT in unlock has nothing to save and just releases it.
    void lock() { ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), 0); }
    void unlock() { ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), 0); }

    // Passed by the tests in which the store must give up on the lock. The test that waits the
    // lock out leaves these settings off.
    static constexpr KeyValueStore::Settings kQuick{50, 0, false};
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    sqlite3* other = nullptr;
};

TEST_F(LockedStore, ReadsThatFailAreReportedAndWritesWaitForTheLock) {
    KeyValueStore store(path, kQuick);
    lock();
    {
        StoreLogCapture log;
        EXPECT_EQ(store.read("BuildGameView1").kind, StoredValue::Kind::Unreadable);
        // getInt cannot tell an unreadable key from an absent one. A caller that needs the
        // difference has to use read, as above.
        EXPECT_EQ(store.getInt("BuildGameView1", -1), -1) << "getInt gives the default";
        store.setBool("isFirst", true);
        store.raiseInt("BuildGameView2", 3);
        EXPECT_TRUE(store.getBool("isFirst")) << "a write that waits stays visible";
        EXPECT_EQ(store.getInt("BuildGameView2"), 3);
        // This flush meets the lock and fails, but must keep the waiting writes: the flush after
        // unlock saves them.
        store.flush();
        EXPECT_EQ(log.lines.size(), 1u) << "only the first failure is logged";
    }
    unlock();
    store.flush();
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("BuildGameView1"), 5);
    EXPECT_EQ(reopened.getInt("BuildGameView2"), 3) << "saved once the lock was gone";
    EXPECT_TRUE(reopened.getBool("isFirst"));
}

TEST_F(LockedStore, StoreLockedWhenItOpensOpensAtItsNextUseAfterTheLockIsGone) {
    lock();
    std::unique_ptr<KeyValueStore> store;
    {
        StoreLogCapture log;
        store = std::make_unique<KeyValueStore>(path, kQuick);
        EXPECT_EQ(store->read("BuildGameView1").kind, StoredValue::Kind::Unreadable)
            << "not taken for a fresh store";
        store->raiseInt("BuildGameView1", 2);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    unlock();
    EXPECT_EQ(store->getInt("BuildGameView1"), 5) << "the file is read once it can be";
    store->flush();
    // Closes the store before the folder is listed and a new store opens the file. A file set
    // aside would show as a third name.
    store.reset();
    EXPECT_EQ(folder.fileNames(),
              (std::vector<std::string>{"progress.sqlite", "progress.sqlite-journal"}))
        << "nothing set aside";
    EXPECT_EQ(KeyValueStore(path).getInt("BuildGameView1"), 5)
        << "a raise to 2 waiting for the lock did not lower 5";
}

TEST_F(LockedStore, LockHeldForLessThanTheBusyTimeoutOnlyDelaysTheStore) {
    lock();
    // Lets go after 200 ms, while the main thread is inside the constructor or the raise. Joining
    // it before the end keeps the connection from being closed while the thread still uses it.
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        unlock();
    });
    KeyValueStore store(path); // waits up to two seconds
    store.raiseInt("BuildGameView1", 6);
    holder.join();
    EXPECT_EQ(KeyValueStore(path).getInt("BuildGameView1"), 6);
}

// raiseInt reads and writes in one transaction: a larger value that another process wrote
// after this store last read the key is kept.
TEST_F(LockedStore, RaiseKeepsALargerValueWrittenByAnotherProcess) {
    KeyValueStore store(path, kQuick);
    // The store has now seen 5. Measured against that, the raise to 6 would go through and
    // overwrite the 9 written below.
    EXPECT_EQ(store.getInt("BuildGameView1"), 5);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE entries SET value = 9 WHERE key = 'BuildGameView1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    store.raiseInt("BuildGameView1", 6);
    EXPECT_EQ(store.getInt("BuildGameView1"), 9);
    store.raiseInt("BuildGameView1", 10);
    EXPECT_EQ(KeyValueStore(path).getInt("BuildGameView1"), 10);
}

TEST(KeyValueStore, ValuesOfOtherTypesReadAsMalformedWithTheirNumber) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    // Makes the file and its table, which the INSERT below relies on.
    KeyValueStore(path).setInt("BuildGameView1", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO entries VALUES ('text', 'five'),"
                           " ('fraction', 2.5), ('null', NULL), ('blob', x'05'),"
                           " ('large', 1099511627776)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    KeyValueStore store(path);
    struct Case {
        const char* key;
        StoredValue::Kind kind;
        // Filled only where the stored value is a number, here 2.5. getInt still gives the default
        // for it and does not cut it down to 2.
        std::optional<double> number;
    } cases[] = {{"text", StoredValue::Kind::Malformed, {}},
                 {"fraction", StoredValue::Kind::Malformed, 2.5},
                 {"null", StoredValue::Kind::Malformed, {}},
                 {"blob", StoredValue::Kind::Malformed, {}},
                 {"missing", StoredValue::Kind::Absent, {}}};
    for (const Case& c : cases) {
        const StoredValue stored = store.read(c.key);
        EXPECT_EQ(stored.kind, c.kind) << c.key;
        EXPECT_EQ(stored.number, c.number) << c.key;
        EXPECT_EQ(store.getInt(c.key, -1), -1) << c.key;
    }
    // This is 2 to the power of 40. read keeps all 64 bits, while getInt gives the default instead
    // of the low 32 bits, which are 0.
    EXPECT_EQ(store.read("large").integer, 1099511627776);
    EXPECT_EQ(store.getInt("large", -1), -1) << "beyond int";
}

TEST(KeyValueStore, UnopenableFileLeavesAStoreInMemory) {
    TemporaryFolder folder;
    StoreLogCapture log;
    // The parent folder does not exist and the store does not make it. The failed opening and the
    // later write together log one line.
    KeyValueStore store(folder.file("missing folder/progress.sqlite"));
    store.setInt("BuildGameView3", 3);
    EXPECT_EQ(store.getInt("BuildGameView3"), 3);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(folder.fileNames().empty());
}

} // namespace
} // namespace engine
