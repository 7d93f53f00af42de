#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sqlite_connection.h"

namespace webservice {

// Copies the WAL back into the database on a thread and connection of its own while the writer
// goes on writing. The copy and its waits for the disk happen here, so the writer's own
// checkpoint, which starts the WAL over, finds little left to do and pauses writes briefly.
class WalCheckpointer {
public:
    WalCheckpointer(const std::string& path, int busyTimeoutMs);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // The WAL has grown: copy it back, unless a copy is under way already.
    void Nudge();
    // Cancels a copy not yet begun; true when none is under way either, so that the writer's
    // own checkpoint can take the checkpoint lock. Wait::Yes waits for a copy under way.
    enum class Wait { No, Yes };
    bool Hold(Wait wait);

private:
    void Serve();

    Connection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    bool copying_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace webservice
