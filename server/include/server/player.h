// A logged-in player as the game server knows it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/token_bucket.h"
#include "netlib/net_types.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"
#include "server/server_config.h"

namespace server {

struct Player {
    Player(netlib::PlayerId playerId, const ServerConfig& config)
        : id(playerId),
          chat(Bucket(config.chatRate)),
          lobbyMessages(Bucket(config.lobbyMessageRate)),
          lifeRequests(Bucket(config.lifeRequestRate)),
          killCredits(Bucket(config.killCreditRate)),
          logLines(Bucket({10, 10})) {}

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

    // A burst of `messages`, then `messages` every `seconds`.
    base::TokenBucket chat;
    base::TokenBucket lobbyMessages;
    base::TokenBucket lifeRequests;
    base::TokenBucket killCredits;
    // Refusals logged for this player, so that no client can flood the log.
    base::TokenBucket logLines;

private:
    static base::TokenBucket Bucket(RateSetting rate) {
        return base::TokenBucket(static_cast<double>(rate.messages) / rate.seconds, rate.messages,
                                 base::TokenBucket::Clock::now());
    }
};

}  // namespace server
