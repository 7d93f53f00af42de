// The seam between the match's room object and the arena around it. The room (this layer)
// speaks to the game server; the arena (above) shows what happens and asks for respawns and
// chat lines. Each side sees only these interfaces, so either can be tested alone.
#pragma once

#include <string>

#include "client/fighter/arena_link.h"

// What the arena and the fighter ask of the room: "RespawPlayer", "Death", "UpdateChat".
class IRoomRequests : public IRoomProcedures {
public:
    // A new fighter with the player's announcement, upgrades and rank; the outfit items chosen
    // for this life are used up.
    virtual void Respaw() = 0;
    // One line of the match chat; it is shown when the server relays it back.
    virtual void ChatMessage(const std::string& message) = 0;
};

// What the room tells the arena, as lines already composed with the players' name markup.
class IRoomEvents {
public:
    virtual ~IRoomEvents() = default;
    // The event log: kills, arrivals and departures, falls, gadgets, missions.
    virtual void UpdateLog(const std::string& line) = 0;
    // The match chat.
    virtual void UpdateChat(const std::string& line) = 0;
    // "SetRespawEnabled": the server has counted the local player's defeat.
    virtual void OnPlayerDefeated() = 0;
    // A kill line names the local connection as killer; runs before the line is logged.
    virtual void OnDefeatPlayer() = 0;
    // A kill line whose victim belongs to a team ("T1" or "T2").
    virtual void SetTeamPoint(const std::string& victimTeam) = 0;
};
