/*
 * Wraps SQLite's C interface in a connection that caches its statements. Connection::Prepare
 * compiles a SQL text on first use and lends it out as a Statement; the caller binds values, steps
 * and reads columns, and the Statement's destructor makes the cached object ready for its next
 * use. Failures while opening, preparing, binding or stepping are thrown as StoreError, whereas
 * Checkpoint reports through its return value.
 */
#include "sqlite_connection.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <mutex>

#include "webservice/store.h"

namespace webservice {
namespace {

// SQLite keeps only the latest error of a connection, so this must run before any other call on
// `db`.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// SQLite counts its memory under one lock for the whole process by default, taken at every
// allocation of every connection, so the writer queued on it behind sixty readers. The counts
// are never read here. It must be set before the first connection opens.
void StopMemoryCounting() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK) {
            spdlog::debug("store: SQLite was started before its memory counting could stop");
        }
    });
}

}  // namespace

Statement::~Statement() {
    // Reset ends the read the statement holds open. It leaves bindings in place, so they are
    // cleared separately; a parameter left unbound next time is then NULL, not an old value.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so `value` may be a temporary.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        return Bind(index, *value);
    }
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "bind");
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(sqlite3_db_handle(stmt_), "step");
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return Int(column);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its size, because fetching may convert the column and change its
    // byte count. NULL gives an empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                : std::string();
}

Connection::Connection(const std::string& path, int busyTimeoutMs) : busyTimeoutMs_(busyTimeoutMs) {
    StopMemoryCounting();
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed;
        // the message is copied first.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
}

Connection::~Connection() {
    // sqlite3_close refuses a connection that still has statements, so the cache is finalized
    // first.
    for (auto& [sql, stmt] : cache_) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

void Connection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError(message);
    }
}

// The SQL text is the cache key, so varying values belong in parameters. Two live Statements with
// the same text on one connection would share a single cursor and its bindings.
Statement Connection::Prepare(const char* sql) {
    auto found = cache_.find(std::string_view(sql));
    if (found == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            Fail(db_, "prepare");
        }
        found = cache_.emplace(sql, stmt).first;
    }
    return Statement(found->second);
}

int Connection::Changes() const {
    return sqlite3_changes(db_);
}

bool Connection::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

void Connection::TakeOverCheckpoints(std::int64_t walLimitBytes) {
    // A hook of our own replaces the automatic checkpoint, which SQLite runs through this hook.
    sqlite3_wal_hook(
        db_,
        [](void* frames, sqlite3*, const char*, int count) {
            *static_cast<int*>(frames) = count;
            return SQLITE_OK;
        },
        &walFrames_);
    Execute(("PRAGMA journal_size_limit=" + std::to_string(walLimitBytes)).c_str());
    // Each write's savepoint keeps the pages it changes in a journal of its own; in memory that
    // costs no system call.
    Execute("PRAGMA temp_store=MEMORY");
}

bool Connection::Checkpoint(CheckpointMode mode, int waitMs) {
    // The wait applies to this checkpoint alone; the connection's usual timeout is put back below,
    // whatever the result.
    sqlite3_busy_timeout(db_, waitMs);
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(
        db_, nullptr,
        mode == CheckpointMode::StartOver ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
        &logFrames, &copied);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    if (rc == SQLITE_OK && mode == CheckpointMode::StartOver) {
        // The hook reports only at commits, so the count is cleared here, as the next write begins
        // the WAL anew.
        walFrames_ = 0;
    }
    // SQLITE_BUSY is an expected outcome and is not logged, though it still returns false.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        spdlog::warn("store: checkpoint failed: {}", sqlite3_errmsg(db_));
    }
    return rc == SQLITE_OK;
}

}  // namespace webservice
