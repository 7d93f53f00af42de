#include "engine/resources.h"

namespace engine {
namespace {
std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}
}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    RootList() = std::move(roots);
}

std::optional<std::filesystem::path> Resources::Find(const std::filesystem::path& relative) {
    for (const auto& root : RootList()) {
        std::error_code error;
        auto candidate = root / relative;
        if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
