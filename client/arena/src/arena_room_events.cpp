/*
 * Passes the room's events on to the arena's parts: lines to the chat, the player's defeat to the
 * spawn flow, a kill to the reward and a team's loss to the score. Each part is looked up through
 * the hub at the moment of the event, so an event for a part that is absent is dropped.
 */
#include "client/arena/arena_room_events.h"

#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/arena/arena_config.h"
#include "client/arena/defeat_controller.h"
#include "client/arena/defeat_enemy_controller.h"

void ArenaRoomEvents::UpdateLog(const std::string& line) {
    if (ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr) chat->UpdateLog(line);
}

void ArenaRoomEvents::UpdateChat(const std::string& line) {
    if (ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr) chat->UpdateChat(line);
}

void ArenaRoomEvents::OnPlayerDefeated() {
    if (DefeatController* defeat = arena ? arena->defeatController.Get() : nullptr) {
        defeat->OnPlayerDefeated();
    }
}

void ArenaRoomEvents::OnDefeatPlayer() {
    if (DefeatEnemyController* reward = arena ? arena->defeatEnemyController.Get() : nullptr) {
        reward->OnDefeatPlayer();
    }
}

void ArenaRoomEvents::SetTeamPoint(const std::string& victimTeam) {
    if (ArenaConfig* config = arena ? arena->arenaConfig.Get() : nullptr) {
        config->SetTeamPoint(victimTeam);
    }
}
