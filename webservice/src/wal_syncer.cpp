#include "wal_syncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

#include "webservice/store.h"

namespace webservice {

WalSyncer::WalSyncer(std::string walPath)
    : walPath_(std::move(walPath)), thread_([this] { Serve(); }) {}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (fd_ >= 0) {
        close(fd_);
    }
}

void WalSyncer::AnswerWhenSynced(std::vector<std::promise<void>> waiting) {
    {
        std::lock_guard lock(mutex_);
        for (auto& promise : waiting) {
            waiting_.push_back(std::move(promise));
        }
    }
    wake_.notify_one();
}

void WalSyncer::Serve() {
    std::vector<std::promise<void>> waiting;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) {
                return;
            }
            waiting.swap(waiting_);
        }
        SyncAndAnswer(waiting);
        waiting.clear();
    }
}

void WalSyncer::SyncAndAnswer(std::vector<std::promise<void>>& waiting) {
    // The service's connections keep the WAL for as long as it runs, so this file is the one
    // the commits went to. Opened on first use: the WAL exists once a commit has been written.
    if (fd_ < 0) {
        fd_ = open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ >= 0 && fdatasync(fd_) == 0) {
        for (auto& promise : waiting) {
            promise.set_value();
        }
        return;
    }
    const std::string reason = std::strerror(errno);
    spdlog::error("store: cannot sync {}: {}", walPath_, reason);
    const auto error = std::make_exception_ptr(StoreError("cannot sync the WAL: " + reason));
    for (auto& promise : waiting) {
        promise.set_exception(error);
    }
}

}  // namespace webservice
