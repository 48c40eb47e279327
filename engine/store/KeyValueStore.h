#pragma once

// The game's only persistent data: bools and integers by key, kept in one SQLite file so that
// a child's progress survives restarts, crashes and power loss.
//
// Contract:
// - A key never written reads as the default the caller passes (false / 0 unless told).
// - Bools and integers share one set of keys: setBool stores 1 or 0, getBool reads any
//   non-zero integer as true, getInt reads a stored bool as 1 or 0.
// - A value is visible to reads as soon as its set call returns.
// - Every set call is its own committed transaction, written with synchronous=FULL: when it
//   returns the value is on disk, and a crash or power loss at any moment leaves every key
//   with either its old or its new value.
// - The file and its journal are readable and writable by their owner only (mode 0600),
//   whatever the umask.
// - A damaged file (not a database, torn or truncated, of a format SQLite cannot read, failing
//   SQLite's integrity check, or holding anything but this store's one table) is renamed
//   beside itself as "<file>.damaged-<date>-<time>", kept for inspection, logged, and replaced
//   by a fresh empty store. An empty file is a fresh store, not damage. The half-done
//   transaction of a writer that crashed is not damage either: SQLite rolls it back on open.
// - A file that cannot be opened for any other reason (missing folder, locked, unreadable) is
//   left untouched; the store then keeps its values in memory for this run and logs why.
// - When SQLite fails at run time (disk full, read-only file, locked by another process), no
//   call throws or crashes and the first failure is logged. A value whose write failed stays
//   visible to reads for the rest of the run and flush() tries to save it again; a read that
//   fails returns the value written in this run or else the default.
//
// Not thread-safe: the game uses its store from the main thread only.

#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // A store that keeps its values in memory only: nothing outlives the process.
    KeyValueStore();
    // Opens the store file at `path`, creating it when absent. The path is taken as a plain
    // file path, never as an SQLite URI.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Every successful set call is already durable, so flush only has work when earlier
    // writes failed: it tries to save those values again and keeps in memory the ones that
    // still cannot be saved.
    void flush();

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    enum class OpenResult { Ready, Damaged, Failed };
    OpenResult openFile(std::string& reason);
    void close();
    bool lookUp(const std::string& key, long long& value) const;
    void set(const std::string& key, long long value);
    bool save(const std::string& key, long long value);
    void reportFailure(const char* action, const std::string& key) const;

    std::string path_;
    // Declared before the statements so that they are finalized before it closes.
    Database database_;
    // Reads leave a const store unchanged; the statement and the failure flag are
    // bookkeeping of the connection, not of the stored values.
    mutable Statement readStatement_;
    Statement writeStatement_;
    mutable bool failureReported_ = false;
    // Values written in this run that the file does not hold (yet): all of them for a store
    // in memory, the failed writes for a store with a file.
    std::map<std::string, long long> unsaved_;
};

// The folder where the platform keeps this application's data (SDL_GetPrefPath), created when
// absent and ending in a path separator; empty when the platform cannot name one.
std::string defaultDataFolder(const std::string& organisation, const std::string& application);

// The path of the store file ("progress.sqlite") inside `folder`.
std::string storePathInFolder(const std::string& folder);

// The process-wide store the game keeps its progress in. Until openSharedStore is called it
// is a store in memory, so code and tests that never open one still work.
KeyValueStore& sharedStore();
// Closes the current shared store, then opens the store file of `folder` (the folder is
// created when absent) as the shared store. The platform calls it at start-up with the
// --data-dir folder or else defaultDataFolder(); an empty folder gives a store in memory.
void openSharedStore(const std::string& folder);
// Closes the shared store and puts a fresh store in memory in its place.
void closeSharedStore();

} // namespace engine
