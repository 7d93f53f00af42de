/*
 * Lists the folders to search for assets, and loads the content from the folder where
 * data/characters.json is found, giving either a complete GameData or, after logging why, nothing.
 */
#include "client/content/game_data.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <system_error>

#include "client/content/content_loader.h"
#include "engine/resources.h"

namespace content {

std::vector<std::filesystem::path> AssetRoots(const std::filesystem::path& firstRoot) {
    std::vector<std::filesystem::path> roots;
    if (!firstRoot.empty()) roots.push_back(firstRoot);
    // An empty variable counts as unset, so it does not add an empty path.
    if (const char* env = std::getenv("SKYFRAY_ASSETS"); env && *env) roots.emplace_back(env);
    std::error_code error;
    // The overload with an error code does not throw; if the link cannot be read, this root is
    // left out. An executable at /opt/game/bin/run leads to /opt/game/share/skyfray.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) roots.push_back(exe.parent_path().parent_path() / "share" / "skyfray");
    roots.emplace_back(SKYFRAY_BUILD_SHARE_DIR);
    roots.emplace_back(SKYFRAY_SOURCE_ASSETS_DIR);
    return roots;
}

std::optional<GameData> LoadGameData() {
    auto characters = engine::Resources::Find("data/characters.json");
    if (!characters) {
        spdlog::critical("game data not found (data/characters.json under any asset folder)");
        return std::nullopt;
    }
    GameData data{characters->parent_path(), nullptr};
    LoadResult loaded = LoadContent(data.folder);
    if (!loaded.Ok()) {
        for (const auto& issue : loaded.issues) {
            spdlog::critical("game data: {}", issue.ToString());
        }
        return std::nullopt;
    }
    data.content = std::move(loaded.content);
    return data;
}

}  // namespace content
