#include "store_writer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

#include "webservice/store.h"

namespace webservice {
namespace {

// A group is cut here so that the first write of a long burst does not wait for the last.
constexpr std::size_t kMaxGroup = 256;
// Past this many pages (4 MB at SQLite's default page size) the checkpointer copies the WAL
// back; past the second (40 MB) the writer has it start over. That costs a pause for the disk
// however little is left to copy, so it comes seldom; a start-over held up by readers or by the
// checkpointer is tried again a little later. Past the third (56 MB) writes wait until the WAL
// has started over: a slow disk then slows the writes instead of growing the WAL.
constexpr int kCopyBackFrames = 1000;
constexpr int kStartOverFrames = 10000;
constexpr int kRetryFrames = 500;
constexpr int kHardFrames = 14000;
constexpr int kStartOverWaitMs = 2;
constexpr int kHardWaitMs = 10000;
// The hard bound keeps the WAL below this; the file is never cut back below it, because
// cutting it and growing it again cost the writer the file system's journal each time the WAL
// starts over (pauses of up to 0.4 s on a busy disk), while writing over pages already there
// costs nothing more than a write.
constexpr std::int64_t kWalLimitBytes = std::int64_t{64} * 1024 * 1024;

}  // namespace

StoreWriter::StoreWriter(const std::string& path, int busyTimeoutMs)
    : connection_(path, busyTimeoutMs), checkpointer_(path, busyTimeoutMs), syncer_(path + "-wal") {
    connection_.TakeOverCheckpoints(kWalLimitBytes);
    thread_ = std::thread([this] { Serve(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Run(Durability durability, Write write) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        // A write waiting for its own group would wait for ever.
        spdlog::critical("store: a write was handed to the writer from inside a write");
        std::abort();
    }
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(write), durability, {}});
        done = queue_.back().done.get_future();
    }
    wake_.notify_one();
    done.get();
}

void StoreWriter::Serve() {
    int startOverAt = kStartOverFrames;
    std::vector<Pending> group;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            const auto count = std::min(queue_.size(), kMaxGroup);
            group.assign(std::make_move_iterator(queue_.begin()),
                         std::make_move_iterator(queue_.begin() + static_cast<long>(count)));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
        }
        CommitGroup(group);
        group.clear();
        const int frames = connection_.WalFrames();
        if (frames < kCopyBackFrames) {
            continue;
        }
        if (frames < kStartOverFrames) {
            checkpointer_.Nudge();
            continue;
        }
        // Past the first bound the checkpointer stands aside: a copy under way holds the
        // checkpoint lock, which the start-over needs.
        if (frames < startOverAt && frames < kHardFrames) {
            continue;
        }
        const bool mustWait = frames >= kHardFrames;
        if (!checkpointer_.Hold(mustWait ? WalCheckpointer::Wait::Yes
                                         : WalCheckpointer::Wait::No)) {
            continue;
        }
        const bool started = connection_.Checkpoint(Connection::CheckpointMode::StartOver,
                                                    mustWait ? kHardWaitMs : kStartOverWaitMs);
        startOverAt = started ? kStartOverFrames : frames + kRetryFrames;
        if (!started && mustWait) {
            spdlog::warn("store: the WAL holds {} pages and readers keep it from starting over",
                         frames);
        }
    }
}

void StoreWriter::CommitGroup(std::vector<Pending>& group) {
    std::vector<std::exception_ptr> errors(group.size());
    std::exception_ptr groupError;
    try {
        connection_.Execute("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < group.size(); ++i) {
            connection_.Prepare("SAVEPOINT write").Run();
            End end = End::Undo;
            try {
                end = group[i].write(connection_);
            } catch (...) {
                errors[i] = std::current_exception();
            }
            if (end == End::Undo) {
                connection_.Prepare("ROLLBACK TO write").Run();
            }
            connection_.Prepare("RELEASE write").Run();
        }
        connection_.Execute("COMMIT");
    } catch (const std::exception& error) {
        spdlog::error("store: a group of {} writes was not committed: {}", group.size(),
                      error.what());
        groupError = std::current_exception();
        if (connection_.InTransaction()) {
            try {
                connection_.Execute("ROLLBACK");
            } catch (const StoreError& rollback) {
                spdlog::error("store: rolling the group back failed: {}", rollback.what());
            }
        }
    }
    std::vector<std::promise<void>> grants;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (groupError) {
            group[i].done.set_exception(groupError);
        } else if (errors[i]) {
            group[i].done.set_exception(errors[i]);
        } else if (group[i].durability == Durability::Full) {
            grants.push_back(std::move(group[i].done));
        } else {
            group[i].done.set_value();
        }
    }
    if (!grants.empty()) {
        syncer_.AnswerWhenSynced(std::move(grants));
    }
}

}  // namespace webservice
