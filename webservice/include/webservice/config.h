#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace webservice {

struct ServiceConfig {
    // 0 picks a pool from the machine's core count.
    int workers = 0;
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 1000;
    // A request head must arrive whole this long after its first byte, its body this long
    // after the head; an answer the peer does not read is given up after the write timeout.
    int headerTimeoutSeconds = 3;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int maxConnections = 10000;
    int connectionsPerAddress = 128;
    int busyTimeoutMs = 5000;
    // Connections the system queues for the service before it accepts them.
    int listenBacklog = 512;

    std::size_t maxBodyBytes = 4096;
    std::size_t maxFieldBytes = 128;
    int maxNicknameLetters = 24;
    std::int64_t maxScore = 1'000'000;
    int rankingRows = 50;

    // Requests per second and burst per client address; 0 turns the limit off.
    double rateLimitPerSecond = 20;
    double rateLimitBurst = 60;

    // Games created at start when the store lacks them, and the game of a GET without "gameId".
    std::vector<std::int32_t> games = {1};
    std::int32_t defaultGame = 1;

    int WorkerCount() const;
};

// Reads a JSON object; keys left out keep their defaults, unknown keys are an error so that a
// misspelt setting is not silently ignored. A reason names the setting ("workers must be a whole
// number"), and for a file the file.
base::Result<ServiceConfig> ParseConfig(const std::string& text);
base::Result<ServiceConfig> LoadConfigFile(const std::string& path);

}  // namespace webservice
