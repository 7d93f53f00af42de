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
    bool InTransaction() const;

    // For the one writing connection: SQLite's automatic checkpoints stop, the WAL's length is
    // counted at each commit instead, and a WAL longer than `walLimitBytes` is cut back to it
    // once it starts over.
    void TakeOverCheckpoints(std::int64_t walLimitBytes);
    // Frames in the WAL after the last commit (counted once TakeOverCheckpoints has run).
    int WalFrames() const { return walFrames_; }
    // CopyBack copies what it can of the WAL into the database while writes go on; StartOver
    // copies all of it so that the next write starts the WAL again from its beginning, and waits
    // at most `waitMs` for readers of older frames and for another checkpoint.
    enum class CheckpointMode { CopyBack, StartOver };
    // False when readers or another checkpoint kept it from completing.
    bool Checkpoint(CheckpointMode mode, int waitMs);

private:
    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = 0;
    int walFrames_ = 0;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

}  // namespace webservice
