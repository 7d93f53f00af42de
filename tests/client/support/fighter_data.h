// A fighter's initial data as the game server sends it, for a fighter wearing the first
// catalogue character.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/network/respawn_request.h"
#include "client/records/character.h"
#include "protocol/object_data.h"
#include "support/test_data_dir.h"

namespace testsupport {

// Owning those transformation levels.
inline protocol::FighterData FighterInitialData(std::string name, int networkId,
                                                std::string team = "NT",
                                                const std::vector<int>& levels = {0}) {
    protocol::to_server::RespawPlayer request =
        SkinRespawnRequest(*AuthoredContent().FindCharacter("00"), 0, levels);
    protocol::FighterData data;
    data.playerName = std::move(name);
    data.networkId = networkId;
    data.team = std::move(team);
    data.announcement = request.announcement;
    data.upgradeList = request.upgradeList;
    return data;
}

}  // namespace testsupport
