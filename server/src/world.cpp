/*
 * Keeps the shared bookkeeping of players, rooms and views. Lookups by id give nullptr for an
 * unknown id, and the view calls keep the network's views and the views map in step.
 */
#include "server/world.h"

#include <spdlog/spdlog.h>

namespace server {

Player* World::FindPlayer(netlib::PlayerId id) {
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

// The result points into the shared recipients buffer, which the next call overwrites. Use it at
// once and never hold two.
std::span<const netlib::PlayerId> World::GroupBut(const Room& room, netlib::PlayerId except) {
    recipients.clear();
    for (netlib::PlayerId p : room.group) {
        if (p != except) {
            recipients.push_back(p);
        }
    }
    return recipients;
}

// Only writes the log line, and the player's own rate limit keeps repeats from flooding the log.
// Dropping the request is up to the caller.
void World::Refuse(Player& player, std::string_view what) {
    if (player.logLines.TryTake(std::chrono::steady_clock::now())) {
        spdlog::info("player {}: {}", player.id, what);
    }
}

void World::Fault(const Player& player, std::string_view what) {
    net.Strike(player.id, what);
}

netlib::ViewId World::CreateRoomView(Room& room, protocol::ViewKind kind,
                                     std::string_view templateName, netlib::Values initialData) {
    auto view = net.CreateView(netlib::kServerPlayer, templateName, std::move(initialData));
    if (!view) {
        spdlog::error("could not create {} for room {}", templateName, room.id);
        // 0 means no view, and nothing is recorded in that case. RemoveRoomView ignores 0, so
        // callers may store the result unchecked.
        return 0;
    }
    views[*view] = {kind, room.id};
    return *view;
}

void World::RemoveRoomView(netlib::ViewId view) {
    if (view == 0) {
        return;
    }
    net.RemoveView(view);
    views.erase(view);
}

}  // namespace server
