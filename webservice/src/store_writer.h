#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sqlite_connection.h"
#include "wal_checkpointer.h"
#include "wal_syncer.h"

namespace webservice {

// Normal: a commit survives the process being killed; Full: it also survives a power cut.
enum class Durability { Normal, Full };

// The store's one writing connection, on a thread of its own. Requests hand it their writes
// and wait; it runs every write waiting at that moment in one transaction (a group commit), so
// a burst costs a few commits instead of one fight for the lock per request. Each write runs
// in a savepoint of its own: one that is refused or fails leaves the rest of its group alone.
// The WAL is the writer's to start over, between groups, so no load can outgrow it.
class StoreWriter {
public:
    // Keep: the write's changes go into the group's commit; Undo: they are rolled back.
    enum class End { Keep, Undo };
    using Write = std::function<End(Connection&)>;

    StoreWriter(const std::string& path, int busyTimeoutMs);
    // Writes already handed in are still committed.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Runs `write` in the next group and returns once that group is committed; throws what the
    // write threw, or a StoreError when the group could not be committed (nothing of it is kept).
    // Full durability also waits until the commit is on the disk; the rest of its group does not
    // wait for that. Never call it from inside a write.
    void Run(Durability durability, Write write);

private:
    struct Pending {
        Write write;
        Durability durability;
        std::promise<void> done;
    };

    void Serve();
    void CommitGroup(std::vector<Pending>& group);

    Connection connection_;
    WalCheckpointer checkpointer_;
    WalSyncer syncer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace webservice
