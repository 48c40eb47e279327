#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using testing::readFile;
using testing::StoreLogCapture;
using testing::TemporaryFolder;
using testing::writeFile;

// The bytes of a real store holding the game's keys: three pages of 4096 bytes (the schema,
// the table, the index of its keys).
std::string realStoreBytes() {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    {
        KeyValueStore store(path);
        store.setBool("isFirst", true);
        for (int category = 1; category <= 3; ++category)
            store.setInt("BuildGameView" + std::to_string(category), category + 4);
    }
    return readFile(path);
}

// The bytes of a database after running `sql` on it: a new file, or one holding `bytes`.
std::string databaseBytes(const char* sql, const std::string& bytes = {}) {
    TemporaryFolder folder;
    const std::string path = folder.file("other.sqlite");
    writeFile(path, bytes);
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    int code = sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
    sqlite3_close(database);
    EXPECT_EQ(code, SQLITE_OK) << sql;
    return readFile(path);
}

std::string randomBytes(size_t size) {
    std::mt19937 random(2024);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A real store whose index of keys no longer matches its table: the index (the third page)
// names "BuildGameView0" where the table holds "BuildGameView1". Every page is well formed;
// only comparing the index with the table finds it.
std::string storeWithIndexOutOfStep() {
    std::string bytes = realStoreBytes();
    bytes[bytes.find("BuildGameView1", 2 * 4096) + 13] = '0';
    return bytes;
}

struct StoreFixture {
    const char* name;
    std::function<std::string()> bytes;
    bool damaged;
    int buildGameView2; // what the store opened on these bytes reads: 6 when the damaged
                        // file's rows could still be read, 0 when they are lost
};

void PrintTo(const StoreFixture& fixture, std::ostream* out) {
    *out << fixture.name;
}

const StoreFixture kFixtures[] = {
    {"RandomBytes", [] { return randomBytes(8192); }, true, 0},
    {"TextFile", [] { return std::string("isFirst=1\nBuildGameView1=4\n"); }, true, 0},
    {"TruncatedInItsHeader", [] { return realStoreBytes().substr(0, 50); }, true, 0},
    {"TruncatedAfterTheFirstPage", [] { return realStoreBytes().substr(0, 4096); }, true, 0},
    {"TruncatedInTheSecondPage", [] { return realStoreBytes().substr(0, 6000); }, true, 0},
    // The table's page is whole; only the index of its keys is cut.
    {"TruncatedInTheIndexPage", [] { return realStoreBytes().substr(0, 12000); }, true, 6},
    // Byte 47 ends the schema format number, which only runs from 1 to 4.
    {"UnknownSchemaFormat",
     [] {
         std::string bytes = realStoreBytes();
         bytes[47] = '\x09';
         return bytes;
     },
     true, 0},
    // Found by fuzzing: byte 18 asks for a newer writer than SQLite, which then opens the file
    // read-only without an error, and every write of the run would fail.
    {"WriterVersionFromTheFuture",
     [] {
         std::string bytes = realStoreBytes();
         bytes[18] = '\x05';
         return bytes;
     },
     true, 6},
    {"TableOverwritten",
     [] { return realStoreBytes().replace(4096, 4096, std::string(4096, '\xff')); }, true, 0},
    {"KeyIndexOutOfStep", storeWithIndexOutOfStep, true, 6},
    {"StoreWithAnExtraTable",
     [] { return databaseBytes("CREATE TABLE notes (text TEXT)", realStoreBytes()); }, true, 6},
    // Found by fuzzing: SQLite answers this torn schema with "out of memory".
    {"SchemaAnsweredOutOfMemory",
     [] { return readFile(STORE_FIXTURES_DIR "/schema_answered_out_of_memory.sqlite"); }, true, 0},
    {"ForeignDatabase",
     [] { return databaseBytes("CREATE TABLE scores (name TEXT, points INTEGER)"); }, true, 0},
    {"TableOfOtherColumns",
     [] {
         return databaseBytes("CREATE TABLE entries (key TEXT, value TEXT);"
                              "INSERT INTO entries VALUES ('BuildGameView1', 'four')");
     },
     true, 0},
    {"StoreWithATrigger",
     [] {
         return databaseBytes(
             "CREATE TABLE entries (key TEXT PRIMARY KEY, value INTEGER);"
             "INSERT INTO entries VALUES ('BuildGameView2', 6);"
             "CREATE TRIGGER spy AFTER INSERT ON entries BEGIN DELETE FROM entries; END");
     },
     true, 6},
    // An empty file is what SQLite makes of a new database: a fresh store, nothing to keep.
    {"EmptyFile", [] { return std::string(); }, false, 0},
    {"RealStore", [] { return realStoreBytes(); }, false, 6},
};

class StoreFile : public ::testing::TestWithParam<StoreFixture> {};

INSTANTIATE_TEST_SUITE_P(KeyValueStore, StoreFile, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return info.param.name; });

TEST_P(StoreFile, OpensAndKeepsADamagedFileAside) {
    const StoreFixture& fixture = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    const std::string bytes = fixture.bytes();
    writeFile(path, bytes);

    StoreLogCapture log;
    {
        KeyValueStore store(path);
        EXPECT_EQ(store.getInt("BuildGameView2"), fixture.buildGameView2);
        store.setInt("BuildGameView1", 5);
        EXPECT_EQ(store.getInt("BuildGameView1"), 5);
    }
    EXPECT_EQ(KeyValueStore(path).getInt("BuildGameView1"), 5) << "the new file keeps progress";

    std::vector<std::string> aside;
    for (const std::string& name : folder.fileNames())
        if (name.starts_with("progress.sqlite.damaged-"))
            aside.push_back(name);
    if (!fixture.damaged) {
        EXPECT_TRUE(aside.empty());
        EXPECT_TRUE(log.lines.empty());
        return;
    }
    ASSERT_EQ(aside.size(), 1u) << "set aside once, and the fresh store is not";
    EXPECT_TRUE(readFile(folder.file(aside[0])) == bytes) << "kept as it was";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << log.lines[0];
    if (fixture.buildGameView2 != 0) {
        EXPECT_NE(log.lines[0].find("BuildGameView2=6"), std::string::npos)
            << "the log names what was kept: " << log.lines[0];
    }
}

// A writer killed in the middle of a transaction leaves a hot journal, and a database file
// whose pages are half old, half new. SQLite puts the old pages back when the file is next
// opened; setting it aside instead would lose every value in it.
TEST(KeyValueStore, CrashedWritersHalfDoneTransactionIsRolledBackNotSetAside) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    writeFile(path, realStoreBytes());
    const std::string before = readFile(path);

    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        // A one-page cache makes SQLite write changed pages to the file before the commit.
        sqlite3_exec(database,
                     "PRAGMA cache_size = 1; BEGIN;"
                     "UPDATE entries SET value = 99;"
                     "CREATE TABLE filler (data BLOB);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                     "  INSERT INTO filler SELECT randomblob(300) FROM n;",
                     nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(readFile(path + "-journal").size(), 0u) << "the writer left a hot journal";
    ASSERT_NE(readFile(path), before) << "the writer changed the file itself";

    StoreLogCapture log;
    KeyValueStore store(path);
    EXPECT_TRUE(store.getBool("isFirst"));
    for (int category = 1; category <= 3; ++category)
        EXPECT_EQ(store.getInt("BuildGameView" + std::to_string(category)), category + 4);
    EXPECT_TRUE(log.lines.empty());
    for (const std::string& name : folder.fileNames())
        EXPECT_FALSE(name.starts_with("progress.sqlite.damaged")) << name;
}

// A journal that cannot be opened (here a folder in its place) makes the file unusable as a
// database, but its bytes still hold the child's progress: the run reads them, keeps its own
// writes in memory, and leaves both in place.
TEST(KeyValueStore, FileWhoseJournalCannotBeOpenedIsReadFromItsBytes) {
    TemporaryFolder folder;
    const std::string path = folder.file("progress.sqlite");
    const std::string bytes = realStoreBytes();
    writeFile(path, bytes);
    std::filesystem::create_directory(path + "-journal");

    StoreLogCapture log;
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.getBool("isFirst"));
        EXPECT_EQ(store.getInt("BuildGameView1"), 5);
        store.raiseInt("BuildGameView1", 7);
        EXPECT_EQ(store.getInt("BuildGameView1"), 7);
    }
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("BuildGameView1=5"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(readFile(path) == bytes) << "left as it was";
    EXPECT_TRUE(std::filesystem::is_directory(path + "-journal"));
}

} // namespace
} // namespace engine
