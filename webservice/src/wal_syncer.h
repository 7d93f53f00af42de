#pragma once

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webservice {

// Waits for the disk on behalf of the writer: a grant's commit is answered once the WAL that
// holds it is on the disk, while the writer goes on with the next group instead of waiting for
// the sync with everyone behind it. A sync covers every commit written before it, so one sync
// answers all the grants waiting. A WAL cannot start over before what it holds has been synced
// by a checkpoint, so a sync that comes after a start-over finds those commits safe already.
class WalSyncer {
public:
    explicit WalSyncer(std::string walPath);
    // Grants handed over are still synced and answered.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Answers each once the WAL is on the disk, or with a StoreError when the sync failed.
    void AnswerWhenSynced(std::vector<std::promise<void>> waiting);

private:
    void Serve();
    void SyncAndAnswer(std::vector<std::promise<void>>& waiting);

    std::string walPath_;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::promise<void>> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace webservice
