// A logged-in player as the game server knows it.
#pragma once

#include <cstdint>
#include <string>

#include "netlib/NetTypes.h"
#include "server/GameProtocol.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"

namespace Server {

struct Player {
    Player(Netlib::PlayerId playerId, const ServerConfig& config)
        : id(playerId),
          chat(config.chatRate.messages, config.chatRate.seconds),
          lobbyMessages(config.lobbyMessageRate.messages, config.lobbyMessageRate.seconds) {}

    Netlib::PlayerId id;
    std::string name;
    std::string tag;
    std::int32_t colour = 0;
    std::int32_t userP = 0;
    bool isOperator = false;

    // 0 while in the lobby.
    std::int32_t roomId = 0;
    // In the room's player group (the arena is loaded and the match runs for this player).
    bool inGroup = false;
    std::string team{kNoTeam};
    // The live fighter's view, 0 when there is none.
    Netlib::ViewId fighter = 0;

    RateLimiter chat;
    RateLimiter lobbyMessages;
};

}  // namespace Server
