#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace webservice {

// One prepared statement; Reset() runs when the holder goes out of scope so a cached
// statement never keeps a read transaction open.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& Bind(int index, std::optional<std::int64_t> value);
    // True while a row is available.
    bool Step();
    void Run();

    std::int64_t Int(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;
    std::string Text(int column) const;

private:
    sqlite3_stmt* stmt_;
};

// A connection owned by one thread; statements are prepared once and reused.
class Connection {
public:
    Connection(const std::string& path, int busyTimeoutMs);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void Execute(const char* sql);
    Statement Prepare(const char* sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

enum class Durability { Normal, Full };

// BEGIN IMMEDIATE takes the write lock up front, so a read-then-write never fails
// half way with SQLITE_BUSY; rolls back unless Commit() was reached.
class WriteTransaction {
public:
    WriteTransaction(Connection& connection, Durability durability);
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction();
    void Commit();

private:
    Connection& connection_;
    Durability durability_;
    bool open_ = true;
};

}  // namespace webservice
