#include "engine/resources.h"

#include <mutex>
#include <shared_mutex>

namespace engine {
namespace {

// Set at start and read by the worlds of every thread.
std::shared_mutex rootsMutex;
std::vector<std::filesystem::path> rootList;

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    std::unique_lock lock(rootsMutex);
    rootList = std::move(roots);
}

std::optional<std::filesystem::path> Resources::Find(const std::filesystem::path& relative) {
    std::shared_lock lock(rootsMutex);
    for (const auto& root : rootList) {
        std::error_code error;
        auto candidate = root / relative;
        if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
