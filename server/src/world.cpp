#include "server/world.h"

#include <spdlog/spdlog.h>

#include "server/game_protocol.h"

namespace Server {

Player* World::FindPlayer(Netlib::PlayerId id) {
    auto it = players.find(id);
    return it == players.end() ? nullptr : &it->second;
}

Room* World::FindRoom(std::int32_t id) {
    auto it = rooms.find(id);
    return it == rooms.end() ? nullptr : &it->second;
}

Room* World::RoomOf(const Player& player) {
    return player.roomId == 0 ? nullptr : FindRoom(player.roomId);
}

void World::ToLobbyView(Netlib::PlayerId to, std::string_view procedure,
                        const Netlib::Values& args) {
    net.SendRpc(to, kLobbyView, procedure, args);
}

void World::ToGroup(const Room& room, Netlib::ViewId view, std::string_view procedure,
                    const Netlib::Values& args, Netlib::PlayerId except) {
    if (except == 0) {
        net.SendRpc(room.group, view, procedure, args);
        return;
    }
    std::vector<Netlib::PlayerId> to;
    to.reserve(room.group.size());
    for (Netlib::PlayerId p : room.group) {
        if (p != except) {
            to.push_back(p);
        }
    }
    net.SendRpc(to, view, procedure, args);
}

void World::Refuse(Player& player, std::string_view what) {
    if (player.logLines.Allow(std::chrono::steady_clock::now())) {
        spdlog::info("player {}: {}", player.id, what);
    }
}

void World::Fault(const Player& player, std::string_view what) {
    net.Strike(player.id, what);
}

Netlib::ViewId World::CreateRoomView(Room& room, ViewRole role, std::string_view templateName,
                                     Netlib::Values initialData) {
    auto view = net.CreateView(Netlib::kServerPlayer, templateName, std::move(initialData));
    if (!view) {
        spdlog::error("could not create {} for room {}", templateName, room.id);
        return 0;
    }
    views[*view] = {role, room.id};
    return *view;
}

void World::RemoveRoomView(Netlib::ViewId view) {
    if (view == 0) {
        return;
    }
    net.RemoveView(view);
    views.erase(view);
}

}  // namespace Server
