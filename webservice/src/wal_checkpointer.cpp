/*
 * Runs the copy on a thread that sleeps until nudged and releases the mutex while copying, so
 * Nudge never waits for the disk.
 */
#include "wal_checkpointer.h"

namespace webservice {

WalCheckpointer::WalCheckpointer(const std::string& path, int busyTimeoutMs)
    : connection_(path, busyTimeoutMs), thread_([this] { Serve(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_one();
}

bool WalCheckpointer::Hold(Wait wait) {
    std::unique_lock lock(mutex_);
    // With the nudge dropped, Serve has nothing to begin, so a true result holds until the next
    // Nudge.
    nudged_ = false;
    if (wait == Wait::Yes) {
        wake_.wait(lock, [this] { return !copying_; });
    }
    return !copying_;
}

void WalCheckpointer::Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || nudged_; });
        if (stopping_) {
            return;
        }
        // Cleared before the copy: a nudge arriving during it causes another pass.
        nudged_ = false;
        copying_ = true;
        lock.unlock();
        connection_.Checkpoint(Connection::CheckpointMode::CopyBack, 0);
        lock.lock();
        copying_ = false;
        // Hold may be waiting on this condition variable.
        wake_.notify_all();
    }
}

}  // namespace webservice
