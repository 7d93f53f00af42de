/*
 * Reports a broken invariant and ends the process.
 */
#include "check.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace netlib {

void CheckFailed(const char* expression, std::source_location where) {
    spdlog::critical("check failed: {} at {}:{}", expression, where.file_name(), where.line());
    // abort runs no normal cleanup, so log lines still buffered would be lost.
    spdlog::default_logger()->flush();
    std::abort();
}

}  // namespace netlib
