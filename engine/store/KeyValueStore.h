#pragma once

// The game's only persistent data: bools and integers by key, kept in one SQLite file so that
// a child's progress survives restarts, crashes and power loss.
//
// Contract:
// - A key never written reads as absent: the default the caller passes (false / 0 unless told).
// - Bools and integers share one set of keys: setBool stores 1 or 0, getBool reads any
//   non-zero integer as true, getInt reads a stored bool as 1 or 0.
// - A value is visible to reads as soon as its set call returns.
// - Every set call is its own committed transaction, written with synchronous=FULL: when it
//   returns the value is on disk, and a crash or power loss at any moment leaves every key
//   with either its old or its new value.
// - raiseInt decides and writes in one transaction: a larger integer already stored (by this
//   run or by another process) is kept, so a counter it writes never goes down.
// - Another process holding the file locked (a backup tool, a second game) delays a read or a
//   write by up to the busy timeout, which SQLite waits out. A write still locked out after it
//   stays in memory and is saved again by flush() and on close. A store locked when it opens
//   tries to open again at its next use (at most once a second by default) until it can.
// - A read that fails is reported as such by read() (Kind::Unreadable), never passed off as an
//   absent key: a caller must not write back what it did not read. getBool and getInt give the
//   caller's default for it.
// - The file and its journal are readable and writable by their owner only (mode 0600),
//   whatever the umask.
// - A damaged file (not a database, torn or truncated, of a format SQLite cannot read, failing
//   SQLite's integrity check, or holding anything but this store's one table) is renamed
//   beside itself as "<file>.damaged-<date>-<time>", kept for inspection, and replaced by a
//   fresh store that starts with every integer row that could still be read from it (the
//   larger value where a key is read twice); both are logged. An empty file is a fresh store,
//   not damage. The half-done transaction of a writer that crashed is not damage either:
//   SQLite rolls it back on open.
// - A file that cannot be opened for any other reason (missing folder, unreadable journal) is
//   left untouched: the store reads what rows it can from the file's bytes, keeps this run's
//   writes in memory and logs why.
// - A read-only store (a second game on the same data folder) reads the file and never
//   writes it, nor sets it aside: its writes stay in memory for the run.
// - When SQLite fails at run time (disk full, read-only file), no call throws or crashes and
//   the first failure is logged; the value stays visible to reads for the rest of the run.
//
// Not thread-safe: the game uses its store from the main thread only.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What a read found under a key.
struct StoredValue {
    enum class Kind {
        Absent,     // never written
        Integer,    // `integer` holds it
        Malformed,  // a value of another type: text, a fraction, NULL or a blob, which only a
                    // damaged or hand-edited file holds; `number` holds a fraction
        Unreadable, // the store could not be read: nothing is known about the key
    };
    Kind kind = Kind::Absent;
    long long integer = 0;
    std::optional<double> number;
};

class KeyValueStore {
public:
    struct Settings {
        // How long a read or a write waits for another process's lock.
        int busyTimeoutMs = 2000;
        // How soon a store locked when it opened tries again, at its next use.
        int openRetryIntervalMs = 1000;
        // Reads the file and never writes it (values written stay in memory).
        bool readOnly = false;
    };

    // A store that keeps its values in memory only: nothing outlives the process.
    KeyValueStore();
    // Opens the store file at `path`, creating it when absent (unless read-only). The path is
    // taken as a plain file path, never as an SQLite URI.
    explicit KeyValueStore(const std::string& path);
    KeyValueStore(const std::string& path, Settings settings);
    // Tries once more to save the values whose writes failed.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    StoredValue read(const std::string& key) const;
    bool getBool(const std::string& key, bool defaultValue = false) const;
    // The default also for a value that is not an integer or lies beyond int.
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Stores `value` unless the key already holds a larger integer (see the contract).
    void raiseInt(const std::string& key, int value);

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
    // A write that has not reached the file (yet).
    struct Pending {
        long long value = 0;
        bool raise = false;
    };

    enum class OpenResult { Ready, Damaged, Locked, Failed };
    void open();
    OpenResult openFile(std::string& reason);
    bool prepareStatements() const;
    bool usable() const;
    void close();
    StoredValue readStored(const std::string& key) const;
    void write(const std::string& key, Pending pending);
    bool save(const std::string& key, Pending pending);
    void reportFailure(const char* action, const std::string& key) const;

    std::string path_;
    Settings settings_;
    // Declared before the statements so that they are finalized before it closes.
    mutable Database database_;
    // Reads leave a const store unchanged; the connection, its statements, the retry of a
    // locked open and the failure flag are bookkeeping, not stored values.
    mutable Statement readStatement_;
    mutable Statement writeStatement_;
    mutable Statement raiseStatement_;
    mutable bool retryOpen_ = false;
    mutable std::chrono::steady_clock::time_point nextOpenAttempt_;
    mutable bool failureReported_ = false;
    // The rows read from the file's bytes when it could not be opened.
    std::map<std::string, StoredValue> fileRows_;
    // Values written in this run that the file does not hold (yet): all of them for a store
    // in memory, the failed writes for a store with a file.
    std::map<std::string, Pending> unsaved_;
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
// One game at a time keeps its progress in a folder: the shared store holds a lock on
// "progress.lock" beside the store while it is open, and a second game that finds it held says
// so in the log and opens the store read-only (it plays, but saves nothing).
void openSharedStore(const std::string& folder);
// Closes the shared store and puts a fresh store in memory in its place.
void closeSharedStore();

} // namespace engine
