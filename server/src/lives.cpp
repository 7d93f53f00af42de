/*
 * Turns respawn and death requests into fighter views, kill lines and scores. A request takes a
 * token from a budget shared by both kinds, then is refused if it does not fit the player's state,
 * held if it comes too early, or carried out at once. Tick later passes held requests to the same
 * Spawn and Die. A death is held only with a live fighter and a respawn only without one, so at
 * most one of them waits, and EndLife clears both.
 */
#include "server/lives.h"

#include <spdlog/spdlog.h>

#include "protocol/names.h"
#include "protocol/object_data.h"

namespace server {
namespace {

namespace to_client = protocol::to_client;

Lives::Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Lives::Clock::duration>(
        std::chrono::duration<double>(seconds));
}

}  // namespace

Lives::Clock::duration Lives::Delay() const {
    return Seconds(world_.config.respawnDelaySeconds);
}

// Called before the state checks, so requests that are refused or held use up tokens too.
bool Lives::TakeRequest(Player& player, Clock::time_point now) {
    if (player.lifeRequests.TryTake(now)) {
        return true;
    }
    world_.Fault(player, "respawn and death requests over the rate");
    return false;
}

void Lives::Respawn(Player& player, Room& room, const protocol::to_server::RespawPlayer& call,
                    Clock::time_point now) {
    const auto& config = world_.config;
    // These sizes are in bytes. An oversized description is dropped before it costs a token or is
    // copied into heldRespawn.
    if (call.announcement.size() > config.announcementBytes ||
        call.upgradeList.size() > config.upgradeListBytes) {
        world_.Fault(player, "respawn with a fighter description over the limit");
        return;
    }
    if (!TakeRequest(player, now)) {
        return;
    }
    if (player.fighter != 0 || player.heldRespawn) {
        world_.Refuse(player, "respawn refused, a fighter is alive or on its way");
        return;
    }
    // With a delay of 1 s, a fighter gone at 10.0 s and a request at 10.4 s, the call is held
    // until the first tick from 11.0 s. Before the first fighter, fighterGone is the clock's
    // epoch, so normally nothing waits.
    if (now < player.fighterGone + Delay()) {
        player.heldRespawn = call;
        return;
    }
    Spawn(player, room, call, now);
}

void Lives::Spawn(Player& player, Room& room, const protocol::to_server::RespawPlayer& call,
                  Clock::time_point now) {
    const protocol::FighterData data{player.name,      player.id, player.team, call.announcement,
                                     call.upgradeList, call.rank, player.tag,  player.colour};
    auto view = world_.net.CreateView(player.id, protocol::FighterData::kTemplate,
                                      protocol::ToValues(data));
    // The player stays without a fighter and may ask again. A held request is not retried, as Tick
    // has already dropped it.
    if (!view) {
        spdlog::error("player {}: fighter could not be created", player.id);
        return;
    }
    player.fighter = *view;
    player.fighterSince = now;
    // GameServer::OnRpc finds a view's room through this entry; without it, procedures on the
    // fighter would be ignored.
    world_.views[*view] = {protocol::ViewKind::Fighter, room.id};
    for (netlib::PlayerId member : room.group) {
        world_.net.ShowView(*view, member);
    }
}

void Lives::Death(Player& victim, Room& room, const protocol::to_server::Death& call,
                  Clock::time_point now) {
    if (!TakeRequest(victim, now)) {
        return;
    }
    if (victim.fighter == 0 || victim.heldDeath) {
        world_.Refuse(victim, "death without a live fighter ignored");
        return;
    }
    if (now < victim.fighterSince + Delay()) {
        victim.heldDeath = call;
        return;
    }
    Die(victim, room, call.killerId, now);
}

void Lives::EndLife(Player& player, Clock::time_point now) {
    // Cleared even when there is no fighter, because that is just when a respawn can be waiting.
    player.heldRespawn.reset();
    player.heldDeath.reset();
    if (player.fighter == 0) {
        return;
    }
    world_.views.erase(player.fighter);
    world_.net.RemoveView(player.fighter);
    player.fighter = 0;
    // Starts both the respawn delay and the grace time in which this player can still be credited
    // with a kill.
    player.fighterGone = now;
}

void Lives::Die(Player& victim, Room& room, std::int32_t killerId, Clock::time_point now) {
    EndLife(victim, now);
    protocol::Send(world_.net, victim.id, room.roomView, to_client::SetRespawEnabled{});
    Player* killer = CreditedKiller(victim, room, killerId, now);
    if (killer == nullptr) {
        world_.ToGroup(room, room.roomView,
                       to_client::UpdateLogSelf{victim.name, victim.tag, victim.colour});
        return;
    }
    world_.ToGroup(
        room, room.roomView,
        to_client::UpdateLogPVP{killer->name, killer->tag, killer->id, killer->colour, victim.name,
                                victim.tag, victim.colour, victim.team, killer->team});
    // The point goes by the victim's team alone. A fall, or a victim in neither team, changes no
    // score.
    if (victim.team == protocol::kTeamOne) {
        ++room.scoreTwo;
    } else if (victim.team == protocol::kTeamTwo) {
        ++room.scoreOne;
    }
}

Player* Lives::CreditedKiller(Player& victim, const Room& room, std::int32_t killerId,
                              Clock::time_point now) {
    if (killerId == 0 || killerId == victim.id) {
        return nullptr;
    }
    const std::string refused = "kill by " + std::to_string(killerId) + " counted as a fall: ";
    Player* killer = room.InGroup(killerId) ? world_.FindPlayer(killerId) : nullptr;
    if (killer == nullptr) {
        world_.Refuse(victim, refused + "not in room " + std::to_string(room.id));
        return nullptr;
    }
    // With a grace of 2 s, a killer whose fighter went at 10.0 s is credited for deaths handled up
    // to 12.0 s, so two fighters can kill each other.
    const bool armed = killer->fighter != 0 ||
                       now - killer->fighterGone <= Seconds(world_.config.killerGraceSeconds);
    if (!armed) {
        world_.Refuse(victim, refused + "the killer has no fighter");
        return nullptr;
    }
    // Taken last, so that a claim refused above costs no credit. The default 12 per 60 s refills
    // one token every 5 s.
    if (!victim.killCredits.TryTake(now)) {
        world_.Refuse(victim, refused + "the victim credited " +
                                  std::to_string(world_.config.killCreditRate.messages) +
                                  " kills within " +
                                  std::to_string(world_.config.killCreditRate.seconds) + " s");
        return nullptr;
    }
    return killer;
}

void Lives::Tick(Clock::time_point now) {
    for (auto& [id, player] : world_.players) {
        if (!player.heldDeath && !player.heldRespawn) {
            continue;
        }
        Room* room = world_.RoomOf(player);
        if (room == nullptr || !player.inGroup) {
            continue;
        }
        if (player.heldDeath && now >= player.fighterSince + Delay()) {
            // Copied out first, as the reset destroys the call that holds it.
            const std::int32_t killerId = player.heldDeath->killerId;
            player.heldDeath.reset();
            Die(player, *room, killerId, now);
        } else if (player.heldRespawn && now >= player.fighterGone + Delay()) {
            const auto call = std::move(*player.heldRespawn);
            player.heldRespawn.reset();
            Spawn(player, *room, call, now);
        }
    }
}

}  // namespace server
