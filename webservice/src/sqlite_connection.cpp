#include "sqlite_connection.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "webservice/store.h"

namespace webservice {
namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Statement::~Statement() {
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
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                : std::string();
}

Connection::Connection(const std::string& path, int busyTimeoutMs) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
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

WriteTransaction::WriteTransaction(Connection& connection, Durability durability)
    : connection_(connection), durability_(durability) {
    if (durability_ == Durability::Full) {
        connection_.Execute("PRAGMA synchronous=FULL");
    }
    connection_.Execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    try {
        if (open_) {
            connection_.Execute("ROLLBACK");
        }
        if (durability_ == Durability::Full) {
            connection_.Execute("PRAGMA synchronous=NORMAL");
        }
    } catch (const StoreError& error) {
        spdlog::error("store: closing a transaction failed: {}", error.what());
    }
}

void WriteTransaction::Commit() {
    connection_.Execute("COMMIT");
    open_ = false;
}

}  // namespace webservice
