// What a respawn request ("RespawPlayer") announces: the profile's record with the compiled
// customization, the selected character's upgrade levels and the player's rank.
#pragma once

#include <vector>

#include "protocol/match_calls.h"

class StaticComponents;
namespace GlobalAPI {
class Character;
}

// The local player's: missing managers leave their part at its empty value.
protocol::to_server::RespawPlayer RespawRequest(const StaticComponents& hub);
// A catalogue skin at those levels (at least one), with no upgrades: what a player wearing
// it without a profile of its own announces (the training dummy, benchmarks).
protocol::to_server::RespawPlayer SkinRespawnRequest(const GlobalAPI::Character& character,
                                                     int skin, const std::vector<int>& levels);
