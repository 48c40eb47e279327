#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

const char* const kLogTag = "store";

// The store's whole schema. SQLite keeps this text in the file; a file whose schema is
// anything but this table (and the index of its primary key) was not written by this store.
const char* const kCreateTable = "CREATE TABLE entries (key TEXT PRIMARY KEY, value INTEGER)";
const char* const kPrimaryKeyIndex = "sqlite_autoindex_entries_1";
const char* const kReadValue = "SELECT value FROM entries WHERE key = ?1";
const char* const kWriteValue = "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// One statement is one transaction: the stored value is read and replaced under the same
// write lock, so a larger value another process wrote in between is kept. A stored value
// that is not an integer is no progress and is replaced.
const char* const kRaiseValue =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "CASE WHEN typeof(value) = 'integer' AND value > excluded.value THEN value "
    "ELSE excluded.value END";

// Salvage reads at most this much of a file and this many rows: a store holds a few rows,
// and anything far larger is another program's file whose rows mean nothing here.
constexpr std::uintmax_t kMostBytesToSalvage = 16 << 20;
constexpr int kMostRowsToSalvage = 10000;

// Whether a failure while opening comes from what the file holds. Failures of its
// surroundings (locks, permissions, the disk) say nothing about the file, which may hold all
// the progress and is left alone. Everything else is the file's own fault: torn pages
// (SQLITE_CORRUPT), not a database (SQLITE_NOTADB), a header SQLite cannot read at all
// ("unsupported file format" is a plain SQLITE_ERROR), and some torn schemas, which SQLite
// answers with SQLITE_NOMEM. Opening a store of a few rows needs a few kilobytes, so an
// out-of-memory answer is the file's doing, not the machine's.
bool meansLocked(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

bool meansDamage(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
        return false;
    default:
        return true;
    }
}

// Runs `sql` and collects each row as its columns joined by '|', NULL as an empty column.
int collectRows(sqlite3* database, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (column > 0)
                row += '|';
            if (const unsigned char* text = sqlite3_column_text(statement, column))
                row += reinterpret_cast<const char*>(text);
        }
        rows.push_back(row);
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Renames a damaged store to an unused name beside it, given back in `aside`. Nothing is ever
// deleted: when the rename fails the file stays where it is and the result is false, with the
// reason in `aside`. SQLite has by then dealt with any journal beside the file (a hot one is
// rolled back on the first read), so the file alone is the damaged store.
bool moveAside(const std::string& path, std::string& aside) {
    const std::string stem = path + ".damaged-" + timestamp();
    aside = stem;
    for (int copy = 2; exists(aside); ++copy)
        aside = stem + "-" + std::to_string(copy);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        aside = std::strerror(errno);
        return false;
    }
    return true;
}

// What a row's value column holds, as a read reports it.
StoredValue storedValueOf(sqlite3_stmt* statement, int column) {
    StoredValue stored;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        stored.kind = StoredValue::Kind::Integer;
        stored.integer = sqlite3_column_int64(statement, column);
        return stored;
    case SQLITE_FLOAT:
        stored.number = sqlite3_column_double(statement, column);
        break;
    default:
        break;
    }
    stored.kind = StoredValue::Kind::Malformed;
    return stored;
}

// Every row of the entries table that SQLite can still read in `database`. A torn page stops
// a scan where it lies, so the table is read forwards and then backwards, each read going as
// far as it can; a key found by both keeps the larger integer.
std::map<std::string, StoredValue> readableRows(sqlite3* database) {
    std::map<std::string, StoredValue> rows;
    std::vector<std::string> isTable;
    if (collectRows(database,
                    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'entries'",
                    isTable) != SQLITE_OK ||
        isTable.empty())
        return rows;
    for (const char* scan : {"SELECT key, value FROM entries ORDER BY rowid",
                             "SELECT key, value FROM entries ORDER BY rowid DESC"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, scan, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            continue;
        }
        for (int count = 0; count < kMostRowsToSalvage && sqlite3_step(statement) == SQLITE_ROW;
             ++count) {
            const unsigned char* key = sqlite3_column_text(statement, 0);
            if (!key)
                continue;
            const std::string name(reinterpret_cast<const char*>(key),
                                   size_t(sqlite3_column_bytes(statement, 0)));
            const StoredValue value = storedValueOf(statement, 1);
            auto [entry, added] = rows.emplace(name, value);
            if (!added && value.kind == StoredValue::Kind::Integer &&
                (entry->second.kind != StoredValue::Kind::Integer ||
                 value.integer > entry->second.integer))
                entry->second = value;
        }
        sqlite3_finalize(statement);
    }
    return rows;
}

// The readable rows of the store file at `path`, read from a copy of its bytes in memory: no
// lock, journal or write of the file itself is involved, so this works on a file that cannot
// be opened as a database (its journal unreadable) and on one about to be set aside.
std::map<std::string, StoredValue> readableRowsOfFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMostBytesToSalvage)
        return {};
    std::ifstream in(path, std::ios::binary);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes)
        return {};
    if (!in.read(reinterpret_cast<char*>(bytes), std::streamsize(size))) {
        sqlite3_free(bytes);
        return {};
    }
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        sqlite3_free(bytes);
        return {};
    }
    std::map<std::string, StoredValue> rows;
    // SQLite owns the bytes from here, whether or not it takes them.
    if (sqlite3_deserialize(copy, "main", bytes, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) ==
        SQLITE_OK)
        rows = readableRows(copy);
    sqlite3_close(copy);
    return rows;
}

// "isFirst=1, BuildGameView1=5" for the log.
std::string describeRows(const std::map<std::string, StoredValue>& rows) {
    std::string text;
    for (const auto& [key, value] : rows) {
        if (value.kind != StoredValue::Kind::Integer)
            continue;
        text += (text.empty() ? "" : ", ") + key + "=" + std::to_string(value.integer);
    }
    return text.empty() ? "nothing" : text;
}

} // namespace

void KeyValueStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close(database);
}

void KeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) : KeyValueStore(path, Settings{}) {}

KeyValueStore::KeyValueStore(const std::string& path, Settings settings) : settings_(settings) {
    // An absolute path starts with '/', so SQLite (built to accept URIs) can never read it as
    // a "file:" URI whose parameters would change how the file is opened.
    std::error_code error;
    path_ = std::filesystem::absolute(path, error).string();
    open();
}

KeyValueStore::~KeyValueStore() {
    flush();
}

void KeyValueStore::open() {
    std::string reason;
    OpenResult result = openFile(reason);
    // Whatever can still be read of a damaged file goes into the fresh store: a file torn in
    // its index or cut short after its table still holds the child's progress.
    std::map<std::string, StoredValue> salvaged;
    if (result == OpenResult::Damaged && !settings_.readOnly) {
        close();
        salvaged = readableRowsOfFile(path_);
        std::string aside;
        if (!moveAside(path_, aside)) {
            reason = "damaged (" + reason + ") and cannot be moved aside: " + aside;
        } else {
            log(LogPriority::Warning, kLogTag,
                "%s is damaged (%s); kept as %s, starting afresh with what could be read: %s",
                path_.c_str(), reason.c_str(), aside.c_str(), describeRows(salvaged).c_str());
            result = openFile(reason);
        }
    }
    retryOpen_ = result == OpenResult::Locked;
    if (retryOpen_) {
        close();
        nextOpenAttempt_ = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(settings_.openRetryIntervalMs);
        if (!failureReported_)
            log(LogPriority::Warning, kLogTag,
                "%s is locked by another program (%s); trying again when it is next used",
                path_.c_str(), reason.c_str());
        failureReported_ = true;
    } else if (result != OpenResult::Ready) {
        close();
        fileRows_ = readableRowsOfFile(path_);
        log(LogPriority::Error, kLogTag,
            "cannot open %s (%s); read from its bytes: %s; progress of this run is not saved",
            path_.c_str(), reason.c_str(), describeRows(fileRows_).c_str());
    } else if (settings_.readOnly) {
        log(LogPriority::Warning, kLogTag, "%s is open for reading only: this run saves nothing",
            path_.c_str());
    }
    // Saved now, or kept in memory and saved when the file can be written.
    for (const auto& [key, value] : salvaged)
        if (value.kind == StoredValue::Kind::Integer)
            write(key, {value.integer, true});
}

KeyValueStore::OpenResult KeyValueStore::openFile(std::string& reason) {
    // Left to itself SQLite would create the file with 0644 less the umask. Creating it here
    // keeps it to its owner; fchmod restores bits a strict umask took away. SQLite gives its
    // journal the mode of the database.
    if (!settings_.readOnly) {
        int file = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file >= 0) {
            ::fchmod(file, 0600);
            ::close(file);
        } else if (errno != EEXIST) {
            reason = std::strerror(errno);
            return OpenResult::Failed;
        }
    }

    sqlite3* opened = nullptr;
    int code =
        sqlite3_open_v2(path_.c_str(), &opened,
                        settings_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(opened);
        return OpenResult::Failed;
    }
    sqlite3* database = database_.get();
    sqlite3_extended_result_codes(database, 1);
    // SQLite waits this long for another connection's lock before it answers "busy".
    sqlite3_busy_timeout(database, settings_.busyTimeoutMs);
    auto failure = [&](int failed) {
        reason = sqlite3_errmsg(database);
        if (meansLocked(failed))
            return OpenResult::Locked;
        return meansDamage(failed) ? OpenResult::Damaged : OpenResult::Failed;
    };

    // The first read also rolls back the half-done transaction of a writer that crashed (a
    // hot journal). Damage is only what SQLite reports after that, never a guess from the
    // bytes of the file: a crashed writer's file looks torn until its journal is replayed.
    std::vector<std::string> schema;
    if ((code = collectRows(database, "SELECT type, name, sql FROM sqlite_schema ORDER BY name",
                            schema)) != SQLITE_OK)
        return failure(code);
    // No schema at all is a new file, or an empty one: both are a fresh store. Any other
    // schema is another program's database or a store rewritten by hand: this store does not
    // know what its rows mean, and triggers or views in it would run on every write.
    if (!schema.empty() &&
        schema != std::vector<std::string>{std::string("table|entries|") + kCreateTable,
                                           std::string("index|") + kPrimaryKeyIndex + "|"}) {
        reason = "not a key-value store: unexpected schema";
        return OpenResult::Damaged;
    }

    // The full integrity check, not the quick one, because only it compares the index of the
    // keys with the table: a torn index finds the wrong rows, and its upserts add duplicates.
    // On a store of a few rows it costs well under a millisecond.
    std::vector<std::string> verdict;
    if ((code = collectRows(database, "PRAGMA integrity_check(1)", verdict)) != SQLITE_OK)
        return failure(code);
    if (verdict != std::vector<std::string>{"ok"}) {
        reason = "integrity check: " + (verdict.empty() ? std::string("no answer") : verdict[0]);
        return OpenResult::Damaged;
    }

    // SQLite takes a file as read-only, without an error, when the header it has just read
    // asks for a newer writer than this SQLite (byte 18; this store only ever writes 1), or
    // when the file is write-protected. A header that forbids writing is the file's damage, as
    // a header SQLite cannot read is: left open, no write of the run would ever be saved. A
    // write-protected file is left alone: it is read, and its writes fail as on a full disk.
    if (!settings_.readOnly && sqlite3_db_readonly(database, "main") == 1 &&
        ::access(path_.c_str(), W_OK) == 0) {
        reason = "its header lets this SQLite read it but not write it";
        return OpenResult::Damaged;
    }

    // synchronous=FULL syncs the journal and the database on every commit. In TRUNCATE mode
    // a commit ends by truncating the journal and syncing it, so a write is durable when it
    // returns. The default DELETE mode ends by unlinking the journal, which FULL does not
    // sync to the folder: a power loss just after could still undo the last write.
    if (settings_.readOnly)
        return OpenResult::Ready;
    if ((code = sqlite3_exec(database, "PRAGMA synchronous = FULL; PRAGMA journal_mode = TRUNCATE",
                             nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(code);
    if (schema.empty() &&
        (code = sqlite3_exec(database, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(code);
    if (!prepareStatements())
        return failure(sqlite3_errcode(database));
    return OpenResult::Ready;
}

// A read-only store may open a file that its writer has not yet given a table, so its
// statements are prepared at its first read that finds one.
bool KeyValueStore::prepareStatements() const {
    if (readStatement_)
        return true;
    sqlite3* database = database_.get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, kReadValue, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    readStatement_.reset(statement);
    if (settings_.readOnly)
        return true;
    for (auto [sql, owner] :
         {std::pair{kWriteValue, &writeStatement_}, std::pair{kRaiseValue, &raiseStatement_}}) {
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
            readStatement_.reset();
            return false;
        }
        owner->reset(statement);
    }
    return true;
}

void KeyValueStore::close() {
    readStatement_.reset();
    writeStatement_.reset();
    raiseStatement_.reset();
    database_.reset();
}

// Whether the file can be used now; a store locked at open tries again here.
bool KeyValueStore::usable() const {
    if (retryOpen_ && std::chrono::steady_clock::now() >= nextOpenAttempt_)
        const_cast<KeyValueStore*>(this)->open();
    return database_ && prepareStatements();
}

StoredValue KeyValueStore::read(const std::string& key) const {
    const auto entry = unsaved_.find(key);
    if (entry != unsaved_.end() && !entry->second.raise)
        return {StoredValue::Kind::Integer, entry->second.value, {}};
    StoredValue stored = readStored(key);
    // A raise not yet saved is at least what the file holds.
    if (entry != unsaved_.end() &&
        (stored.kind != StoredValue::Kind::Integer || stored.integer < entry->second.value))
        return {StoredValue::Kind::Integer, entry->second.value, {}};
    return stored;
}

StoredValue KeyValueStore::readStored(const std::string& key) const {
    if (path_.empty())
        return {};
    if (!usable()) {
        if (retryOpen_ || database_)
            return {StoredValue::Kind::Unreadable, 0, {}};
        const auto row = fileRows_.find(key);
        return row != fileRows_.end() ? row->second : StoredValue{};
    }
    sqlite3_stmt* statement = readStatement_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    StoredValue stored;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        stored = storedValueOf(statement, 0);
    } else if (code != SQLITE_DONE) {
        stored.kind = StoredValue::Kind::Unreadable;
        reportFailure("read", key);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return stored;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    const StoredValue stored = read(key);
    return stored.kind == StoredValue::Kind::Integer ? stored.integer != 0 : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
    const StoredValue stored = read(key);
    if (stored.kind != StoredValue::Kind::Integer || stored.integer < INT_MIN ||
        stored.integer > INT_MAX)
        return defaultValue;
    return static_cast<int>(stored.integer);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    write(key, {value ? 1 : 0, false});
}

void KeyValueStore::setInt(const std::string& key, int value) {
    write(key, {value, false});
}

void KeyValueStore::raiseInt(const std::string& key, int value) {
    write(key, {value, true});
}

void KeyValueStore::flush() {
    for (auto entry = unsaved_.begin(); entry != unsaved_.end();)
        entry = save(entry->first, entry->second) ? unsaved_.erase(entry) : std::next(entry);
}

void KeyValueStore::write(const std::string& key, Pending pending) {
    // A raise over a raise still unsaved keeps the larger of the two.
    const auto entry = unsaved_.find(key);
    if (pending.raise && entry != unsaved_.end() && entry->second.value > pending.value)
        pending.value = entry->second.value;
    if (save(key, pending))
        unsaved_.erase(key);
    else
        unsaved_[key] = pending;
}

bool KeyValueStore::save(const std::string& key, Pending pending) {
    if (path_.empty() || settings_.readOnly || !usable())
        return false;
    sqlite3_stmt* statement = pending.raise ? raiseStatement_.get() : writeStatement_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(statement, 2, pending.value);
    // Outside an explicit transaction this one statement commits on its own (autocommit);
    // when it fails SQLite rolls its transaction back, leaving the old value.
    const bool saved = sqlite3_step(statement) == SQLITE_DONE;
    if (!saved)
        reportFailure("save", key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return saved;
}

void KeyValueStore::reportFailure(const char* action, const std::string& key) const {
    if (failureReported_)
        return;
    failureReported_ = true;
    log(LogPriority::Error, kLogTag,
        "cannot %s \"%s\" in %s (%s); unsaved values are kept in memory and retried on flush",
        action, key.c_str(), path_.c_str(), sqlite3_errmsg(database_.get()));
}

} // namespace engine
