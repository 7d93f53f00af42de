// What the room tells the arena, handed to the part that shows it: the log and the chat to
// the arena chat, the local player's counted defeat to the defeat flow, the local player's
// kill to the kill reward, a team's loss to the scoreboard.
#pragma once

#include <string>

#include "client/network/room_links.h"
#include "engine/component.h"
#include "engine/handle.h"

class ArenaComponents;

class ArenaRoomEvents : public engine::Component, public IRoomEvents {
public:
    void UpdateLog(const std::string& line) override;
    void UpdateChat(const std::string& line) override;
    void OnPlayerDefeated() override;
    void OnDefeatPlayer() override;
    void SetTeamPoint(const std::string& victimTeam) override;

    engine::Handle<ArenaComponents> arena;
};
