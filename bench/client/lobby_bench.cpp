// The lobby's work on the main thread: a room list as long as the game server sends (its
// 32 KiB cap) read and shown by the room list window, and a connection attempt started.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "client/content/content_loader.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/lobby/lobby_windows.h"
#include "client/lobby/network_room_list.h"
#include "client/network/network_client.h"
#include "client/ui/notice_dialog.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

// Records like the server's, as many as fit in its 32 KiB list.
std::string FullRoomList() {
    nlohmann::json list = nlohmann::json::array();
    for (int id = 1;; ++id) {
        list.push_back({{"N", "Room number " + std::to_string(id)},
                        {"GM", "O"},
                        {"MT", "DM"},
                        {"CT", "A"},
                        {"M", id % 3},
                        {"ID", id},
                        {"MP", 10},
                        {"CP", 3},
                        {"CF", true},
                        {"G", false},
                        {"O", false},
                        {"GT", "C"},
                        {"V", 0},
                        {"DT", 0},
                        {"IA", false},
                        {"R", true}});
        if (list.dump().size() > 32 * 1024) {
            list.erase(list.size() - 1);
            return list.dump();
        }
    }
}

class LobbyWorld {
public:
    LobbyWorld()
        : dir_(std::filesystem::temp_directory_path() /
               ("skyfray-bench-lobby-" + std::to_string(::getpid()))),
          storage_((std::filesystem::remove_all(dir_), dir_)),
          content_(content::LoadContent(SKYFRAY_SOURCE_DATA_DIR)) {
        engine::Resources::SetRoots({SKYFRAY_SOURCE_ASSETS_DIR});
        world.Provide(storage_);
        RegisterStaticComponentsTemplate(world, *content_.content);
        hub = StaticComponents::Instance(world);
        world.Frame(0.016f);
        windows = BuildLobbyWindows(world, BuildNoticeDialog(world));
        world.Frame(0.016f);
    }
    ~LobbyWorld() {
        world.Clear();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    engine::Storage storage_;
    content::LoadResult content_;
    engine::World world;
    StaticComponents* hub = nullptr;
    LobbyWindows windows;
};

void BM_FullRoomListReadAndShown(benchmark::State& state) {
    LobbyWorld lobby;
    const std::string list = FullRoomList();
    for (auto _ : state) {
        lobby.windows.roomList->OnRequestData(list);
    }
    state.counters["rooms"] = static_cast<double>(lobby.windows.roomList->networkData.size());
    state.counters["bytes"] = static_cast<double>(list.size());
}
BENCHMARK(BM_FullRoomListReadAndShown)->Unit(benchmark::kMicrosecond);

// The call the server window makes when a server is chosen, and the frame that starts the
// connection; nothing listens, so no answer ever adds to it.
void BM_ConnectionStartedAndPolled(benchmark::State& state) {
    LobbyWorld lobby;
    NetworkClient& client = *lobby.hub->networkClient;
    for (auto _ : state) {
        client.Connect(
            Host{"127.0.0.1", 9}, [] {}, [] {});
        lobby.world.Frame(0.016f);
    }
}
BENCHMARK(BM_ConnectionStartedAndPolled)->Unit(benchmark::kMicrosecond);

}  // namespace
