// Runs independent jobs on a few threads; each job writes only its own result slot.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace artgen {

// Calls job(i) for each i below count and returns once all workers have joined. The calling thread
// is a worker too, so 0 or 1 threads spawns none.
inline void ParallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, whatever the timing.
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(failureLock);
                // Remaining jobs still run after a failure; the exception stored last is rethrown
                // after the joins.
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace artgen
