// The game server's settings, read from an optional JSON file; every key has a default.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace server {

struct RateSetting {
    int messages = 5;
    int seconds = 10;
};

struct ServerConfig {
    // Connection password; empty accepts every client (the game's own client sends none).
    std::string password;
    // Addresses (IP text) whose players may change the coin rate.
    std::vector<std::string> operators;
    std::int32_t coinRate = 1;
    std::int32_t maxCoinRate = 100;
    std::size_t maxClients = 1000;
    // Connections accepted from one address; raise it only for load tests from one machine.
    std::size_t peersPerAddress = 4;
    bool keepEmptyRooms = false;
    std::size_t maxRooms = 500;
    int gadgetIntervalSeconds = 30;
    // Gadget ids drawn are 0 .. gadgetKinds - 1.
    int gadgetKinds = 3;
    std::size_t maxGadgetsPerRoom = 1;
    // Text limits, in characters (code points).
    std::size_t nicknameLength = 20;
    std::size_t tagLength = 8;
    std::size_t roomNameLength = 24;
    std::size_t roomPasswordLength = 16;
    std::size_t chatLength = 40;
    std::size_t lobbyMessageLength = 100;
    // Limits of the fighter description texts, in bytes.
    std::size_t announcementBytes = 8192;
    std::size_t upgradeListBytes = 4096;
    RateSetting chatRate{5, 10};
    RateSetting lobbyMessageRate{3, 10};
    // The least time between a fighter's death and the player's next fighter, and the least a
    // fighter lives before its death is counted; earlier requests wait until then. The game's
    // client reports a death a second after the fatal hit and shows its defeat screen for more
    // than a second, so an honest player never waits.
    double respawnDelaySeconds = 1;
    // Respawn and death requests together, per player; each one over it is a strike.
    RateSetting lifeRequestRate{10, 10};
    // Kills one victim may credit to others; the ones over it count as falls and are logged.
    RateSetting killCreditRate{12, 60};
    // A killer whose fighter died this recently still gets the kill (its technique was flying).
    double killerGraceSeconds = 2;
    int malformedLimit = 5;
    std::uint32_t timeoutMs = 5000;
    int statsIntervalSeconds = 60;
};

// Unknown keys are errors, so a misspelt setting is never silently ignored.
base::Result<ServerConfig> ParseServerConfig(const std::string& jsonText);
base::Result<ServerConfig> LoadServerConfig(const std::string& path);

}  // namespace server
