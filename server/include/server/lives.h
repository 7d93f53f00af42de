// Fighters' lives: respawns, deaths and kill credit, with the limits that keep a client from
// farming kills or flooding the room with fighters.
#pragma once

#include <chrono>

#include "protocol/match_calls.h"
#include "server/world.h"

namespace server {

class Lives {
public:
    using Clock = std::chrono::steady_clock;

    explicit Lives(World& world) : world_(world) {}

    // A fighter for the player, once its last one has been gone for the respawn delay.
    void Respawn(Player& player, Room& room, const protocol::to_server::RespawPlayer& call,
                 Clock::time_point now);
    // The player's fighter died, once it has lived for the respawn delay. The kill is credited
    // when the named killer has (or just had) a fighter in the room and the victim has not
    // credited too many kills lately; otherwise it counts as a fall.
    void Death(Player& victim, Room& room, const protocol::to_server::Death& call,
               Clock::time_point now);
    // Carries out the requests that have waited long enough.
    void Tick(Clock::time_point now);
    // The player's fighter, if any, goes; waiting requests are dropped.
    void EndLife(Player& player, Clock::time_point now);

private:
    bool TakeRequest(Player& player, Clock::time_point now);
    void Spawn(Player& player, Room& room, const protocol::to_server::RespawPlayer& call,
               Clock::time_point now);
    void Die(Player& victim, Room& room, std::int32_t killerId, Clock::time_point now);
    Player* CreditedKiller(Player& victim, const Room& room, std::int32_t killerId,
                           Clock::time_point now);
    Clock::duration Delay() const;

    World& world_;
};

}  // namespace server
