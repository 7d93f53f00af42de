// A logged-in player as the game server knows it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "netlib/net_types.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"
#include "server/rate_limiter.h"
#include "server/server_config.h"

namespace server {

struct Player {
    Player(netlib::PlayerId playerId, const ServerConfig& config)
        : id(playerId),
          chat(config.chatRate.messages, config.chatRate.seconds),
          lobbyMessages(config.lobbyMessageRate.messages, config.lobbyMessageRate.seconds),
          lifeRequests(config.lifeRequestRate.messages, config.lifeRequestRate.seconds),
          killCredits(config.killCreditRate.messages, config.killCreditRate.seconds),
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
    // When the live fighter was made, and when the last one ended (death or leaving).
    std::chrono::steady_clock::time_point fighterSince;
    std::chrono::steady_clock::time_point fighterGone;
    // Requests that came before the respawn delay allowed them, carried out when it does.
    std::optional<protocol::to_server::RespawPlayer> heldRespawn;
    std::optional<protocol::to_server::Death> heldDeath;

    RateLimiter chat;
    RateLimiter lobbyMessages;
    RateLimiter lifeRequests;
    RateLimiter killCredits;
    // Refusals logged for this player, so that no client can flood the log.
    RateLimiter logLines;
};

}  // namespace server
