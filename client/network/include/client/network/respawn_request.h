// What a respawn request ("RespawPlayer") announces: the profile's record with the compiled
// customization, the selected character's upgrade levels and the player's rank.
#pragma once

#include "protocol/match_calls.h"

class StaticComponents;

// Missing managers leave their part at its empty value.
protocol::to_server::RespawPlayer RespawRequest(const StaticComponents& hub);
