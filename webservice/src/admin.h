#pragma once

#include <functional>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "webservice/store.h"

namespace webservice {

// Adds the operator commands under `admin`; they run against the store that openStore gives.
void AddAdminCommands(CLI::App& admin, std::function<std::unique_ptr<Store>()> openStore,
                      int& exitCode);

// "2025-01-31" or "2025-01-31T18:00:00Z" (UTC) as unix seconds.
std::optional<std::int64_t> ParseUtcTime(const std::string& text);

}  // namespace webservice
