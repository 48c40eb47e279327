#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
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

// Whether a failure while opening comes from what the file holds. Failures of its
// surroundings (locks, permissions, the disk) say nothing about the file, which may hold all
// the progress and is left alone. Everything else is the file's own fault: torn pages
// (SQLITE_CORRUPT), not a database (SQLITE_NOTADB), a header SQLite cannot read at all
// ("unsupported file format" is a plain SQLITE_ERROR), and some torn schemas, which SQLite
// answers with SQLITE_NOMEM. Opening a store of a few rows needs a few kilobytes, so an
// out-of-memory answer is the file's doing, not the machine's.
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

} // namespace

void KeyValueStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close(database);
}

void KeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) {
    // An absolute path starts with '/', so SQLite (built to accept URIs) can never read it as
    // a "file:" URI whose parameters would change how the file is opened.
    std::error_code error;
    path_ = std::filesystem::absolute(path, error).string();

    std::string reason;
    OpenResult result = openFile(reason);
    if (result == OpenResult::Damaged) {
        close();
        std::string aside;
        if (!moveAside(path_, aside)) {
            reason = "damaged (" + reason + ") and cannot be moved aside: " + aside;
        } else {
            log(LogPriority::Warning, kLogTag, "%s is damaged (%s); kept as %s, starting afresh",
                path_.c_str(), reason.c_str(), aside.c_str());
            result = openFile(reason);
        }
    }
    if (result != OpenResult::Ready) {
        close();
        log(LogPriority::Error, kLogTag, "cannot open %s (%s); progress of this run is not saved",
            path_.c_str(), reason.c_str());
    }
}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore::OpenResult KeyValueStore::openFile(std::string& reason) {
    // Left to itself SQLite would create the file with 0644 less the umask. Creating it here
    // keeps it to its owner; fchmod restores bits a strict umask took away. SQLite gives its
    // journal the mode of the database.
    int file = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0) {
        ::fchmod(file, 0600);
        ::close(file);
    } else if (errno != EEXIST) {
        reason = std::strerror(errno);
        return OpenResult::Failed;
    }

    sqlite3* opened = nullptr;
    int code = sqlite3_open_v2(path_.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    database_.reset(opened);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(opened);
        return OpenResult::Failed;
    }
    sqlite3* database = database_.get();
    sqlite3_extended_result_codes(database, 1);
    auto failure = [&](int failed) {
        reason = sqlite3_errmsg(database);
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
    if (sqlite3_db_readonly(database, "main") == 1 && ::access(path_.c_str(), W_OK) == 0) {
        reason = "its header lets this SQLite read it but not write it";
        return OpenResult::Damaged;
    }

    // synchronous=FULL syncs the journal and the database on every commit. In TRUNCATE mode
    // a commit ends by truncating the journal and syncing it, so a write is durable when it
    // returns. The default DELETE mode ends by unlinking the journal, which FULL does not
    // sync to the folder: a power loss just after could still undo the last write.
    if ((code = sqlite3_exec(database, "PRAGMA synchronous = FULL; PRAGMA journal_mode = TRUNCATE",
                             nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(code);
    if (schema.empty() &&
        (code = sqlite3_exec(database, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(code);

    sqlite3_stmt* statement = nullptr;
    if ((code = sqlite3_prepare_v2(database, kReadValue, -1, &statement, nullptr)) != SQLITE_OK)
        return failure(code);
    readStatement_.reset(statement);
    if ((code = sqlite3_prepare_v2(database, kWriteValue, -1, &statement, nullptr)) != SQLITE_OK)
        return failure(code);
    writeStatement_.reset(statement);
    return OpenResult::Ready;
}

void KeyValueStore::close() {
    readStatement_.reset();
    writeStatement_.reset();
    database_.reset();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    long long value = 0;
    return lookUp(key, value) ? value != 0 : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
    long long value = 0;
    // Only a damaged or foreign file can hold a number beyond int.
    if (!lookUp(key, value) || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    set(key, value ? 1 : 0);
}

void KeyValueStore::setInt(const std::string& key, int value) {
    set(key, value);
}

void KeyValueStore::flush() {
    for (auto entry = unsaved_.begin(); entry != unsaved_.end();)
        entry = save(entry->first, entry->second) ? unsaved_.erase(entry) : std::next(entry);
}

bool KeyValueStore::lookUp(const std::string& key, long long& value) const {
    if (auto entry = unsaved_.find(key); entry != unsaved_.end()) {
        value = entry->second;
        return true;
    }
    if (!readStatement_)
        return false;
    sqlite3_stmt* statement = readStatement_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    int code = sqlite3_step(statement);
    // A value of another type can only come from a foreign file; it reads as absent.
    bool found = code == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER;
    if (found)
        value = sqlite3_column_int64(statement, 0);
    else if (code != SQLITE_ROW && code != SQLITE_DONE)
        reportFailure("read", key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return found;
}

void KeyValueStore::set(const std::string& key, long long value) {
    if (save(key, value))
        unsaved_.erase(key);
    else
        unsaved_[key] = value;
}

bool KeyValueStore::save(const std::string& key, long long value) {
    if (!writeStatement_)
        return false;
    sqlite3_stmt* statement = writeStatement_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(statement, 2, value);
    // Outside an explicit transaction this one statement commits on its own (autocommit);
    // when it fails SQLite rolls its transaction back, leaving the old value.
    bool saved = sqlite3_step(statement) == SQLITE_DONE;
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
