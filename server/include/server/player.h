// A logged-in player as the game server knows it.
#pragma once

#include <cstdint>
#include <string>

#include "netlib/net_types.h"
#include "protocol/names.h"
#include "server/rate_limiter.h"
#include "server/server_config.h"

namespace server {

struct Player {
    Player(netlib::PlayerId playerId, const ServerConfig& config)
        : id(playerId),
          chat(config.chatRate.messages, config.chatRate.seconds),
          lobbyMessages(config.lobbyMessageRate.messages, config.lobbyMessageRate.seconds),
          logLines(10, 10) {}

    netlib::PlayerId id;
    std::string name;
    std::string tag;
    std::int32_t colour = 0;
    std::int32_t userP = 0;
    bool isOperator = false;

    // 0 while in the lobby.
    std::int32_t roomId = 0;
    // In the room's player group (the arena is loaded and the match runs for this player).
    bool inGroup = false;
    std::string team{protocol::kNoTeam};
    // The live fighter's view, 0 when there is none.
    netlib::ViewId fighter = 0;

    RateLimiter chat;
    RateLimiter lobbyMessages;
    // Refusals logged for this player, so that no client can flood the log.
    RateLimiter logLines;
};

}  // namespace server
