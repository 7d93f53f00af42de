// The skyfray program run to its end by an end-to-end test, while the test keeps its own
// library players answering (a silent one would time out on the server meanwhile).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/run_command.h"

namespace e2e {

struct ClientExit {
    int code = -1;
    std::string output;
};

// `arguments` follow the program's path, `prefix` comes before it (xvfb-run); `pump` runs every
// millisecond until the program ends.
inline ClientExit RunClientWhile(const std::string& arguments,
                                 const std::function<void()>& pump = nullptr,
                                 const std::string& prefix = "") {
    ClientExit result;
    std::atomic<bool> done{false};
    std::thread run([&] {
        result.output =
            testsupport::RunCommand(prefix + SKYFRAY_CLIENT_BINARY + " " + arguments, result.code);
        done = true;
    });
    while (!done) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.join();
    return result;
}

}  // namespace e2e
