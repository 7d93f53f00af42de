/*
 * Plays the game server's part inside the client. A seat's sends become direct calls on the
 * server, which queues its answers with a due time and runs them at the beginning of a frame. A
 * life runs in a circle: an accepted respawn leads to Spawn, a reported death to Die, and Die asks
 * for the next respawn. The held flags on the seat keep a second request from entering while the
 * first one waits in the queue.
 */
#include "client/scenes/training_server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "client/arena/on_instantiate.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/fighter_assembly.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "protocol/names.h"
#include "protocol/object_data.h"

TrainingSeat::TrainingSeat(TrainingServer& server, int playerId, std::string name, int colorId,
                           engine::Vec3 spawnPoint, FighterFactory factory)
    : server(server),
      playerId(playerId),
      name(std::move(name)),
      colorId(colorId),
      spawnPoint(spawnPoint),
      factory(std::move(factory)) {}

// Accepted; the server relays nothing of it.
void TrainingSeat::SendExternalEnergy(float) {}

// Relayed to the other clients' copies of the fighter: the training room has none.
void TrainingSeat::SendNetworkSpecial(float, int) {}
void TrainingSeat::SendFlip(int) {}

void TrainingSeat::SendUpdateTransformation(bool next) {
    server.UpdateTransformation(*this, protocol::to_server::UpdateTransformation{next});
}

void TrainingSeat::Death(int opponentId) {
    server.Death(*this, protocol::to_server::Death{opponentId});
}

void TrainingServer::Awake() {
    // The hook captures this component, so OnDestroy has to remove it before the component is
    // gone.
    hook = GetWorld().AddHook(engine::FramePhase::BeginFrame, [this] { Deliver(); });
}

void TrainingServer::OnDestroy() {
    GetWorld().RemoveHook(hook);
}

TrainingSeat& TrainingServer::AddSeat(int playerId, std::string name, int colorId,
                                      engine::Vec3 spawnPoint,
                                      TrainingSeat::FighterFactory factory) {
    // Seats are allocated one by one so that their addresses stay put when the vector grows; the
    // returned reference and the queued calls depend on that.
    seats.push_back(std::make_unique<TrainingSeat>(*this, playerId, std::move(name), colorId,
                                                   spawnPoint, std::move(factory)));
    return *seats.back();
}

double TrainingServer::Now() const {
    return GetWorld().Time().Time();
}

void TrainingServer::At(double due, std::function<void()> run) {
    pending.push_back({due, std::move(run)});
}

void TrainingServer::Deliver() {
    double now = Now();
    // What runs may queue more; that waits for a later frame.
    std::vector<Pending> due;
    // Due entries are moved out before any of them runs, because a run may call At, and growing
    // the queue would invalidate the iterator. Entries due in the same frame run in the order they
    // were queued, not by due time.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        p.run();
    }
}

void TrainingServer::RespawPlayer(TrainingSeat& seat,
                                  const protocol::to_server::RespawPlayer& call) {
    if (seat.fighter || seat.respawnHeld) {
        spdlog::warn("training: respawn of {} refused, a fighter is alive or on its way",
                     seat.name);
        return;
    }
    seat.respawn = call;
    seat.respawnHeld = true;
    // The delay counts from the end of the last fighter, not from the request. With a delay of 3
    // and a fighter gone at 10, a request at 11 spawns at 13, while one at 20 is due at once.
    At(std::max(Now(), seat.fighterGone + respawnDelaySeconds), [this, &seat] {
        seat.respawnHeld = false;
        Spawn(seat);
    });
}

void TrainingServer::Spawn(TrainingSeat& seat) {
    // The connection, the handle and the spawn time are all set before Instantiate hands over the
    // data, so whatever that call sets off already finds the seat complete.
    BasePlayerInstance& fighter = seat.factory(seat.spawnPoint);
    // The fighter's network view and its player's room are the seat's connection.
    fighter.NetworkPlayer()->view.Set(&seat);
    fighter.arena.room.Set(&seat);
    seat.fighter = engine::HandleOf(fighter);
    seat.fighterSince = Now();
    protocol::FighterData data;
    data.playerName = seat.name;
    data.networkId = seat.playerId;
    data.team = std::string(protocol::kNoTeam);
    data.announcement = seat.respawn.announcement;
    data.upgradeList = seat.respawn.upgradeList;
    data.rank = seat.respawn.rank;
    data.colorId = seat.colorId;
    spdlog::debug("training: {} spawns with {} and upgrades {}", seat.name, data.announcement,
                  data.upgradeList);
    fighter.GetGameObject().GetComponent<OnInstantiate>()->Instantiate(data);
}

void TrainingServer::Death(TrainingSeat& seat, const protocol::to_server::Death& call) {
    if (!seat.fighter || seat.deathHeld) {
        spdlog::warn(
            "training: death of {} ignored, it has no live fighter or one already reported",
            seat.name);
        return;
    }
    seat.deathHeld = true;
    int killer = call.killerId;
    // A fighter stays for at least the respawn delay, even if it dies sooner. With a delay of 3,
    // one spawned at 10 and killed at 11 is removed at 13, and its successor is due at 16.
    At(std::max(Now(), seat.fighterSince + respawnDelaySeconds), [this, &seat, killer] {
        seat.deathHeld = false;
        Die(seat, killer);
    });
}

void TrainingServer::Die(TrainingSeat& seat, int killerId) {
    if (BasePlayerInstance* fighter = seat.fighter.Get()) DestroyFighter(*fighter);
    // The handle must be cleared and the time noted before RespawPlayer below, which refuses a
    // seat that still has a fighter and reckons its delay from fighterGone. The stored call is
    // used again, so the next life keeps the same announcement, upgrades and rank.
    seat.fighter = {};
    seat.fighterGone = Now();
    // Training pays no kill: the defeat is only logged.
    if (killerId == 0 || killerId == seat.playerId) {
        spdlog::info("training: {} fell", seat.name);
    } else {
        spdlog::info("training: {} defeated by player {}", seat.name, killerId);
    }
    // "SetRespawEnabled": the training client asks for its next fighter at once.
    RespawPlayer(seat, seat.respawn);
}

void TrainingServer::UpdateTransformation(TrainingSeat& seat,
                                          const protocol::to_server::UpdateTransformation& call) {
    // The request is tied to this fighter rather than to the seat: if it is destroyed before
    // delivery, the answer is dropped instead of reaching its successor.
    engine::Handle<BasePlayerInstance> requester = seat.fighter;
    bool next = call.next;
    // Due at once, yet it still goes through the queue, so the answer comes in a later Deliver
    // pass and not inside the sender's own call.
    At(Now(), [requester, next] {
        if (BasePlayerInstance* fighter = requester.Get()) {
            fighter->NetworkPlayer()->OnRequestTransformation(next);
        }
    });
}
