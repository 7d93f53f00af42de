// The game server's side of the training mode, inside the client, with skyfray-server's rules
// for what a training fighter sends: a respawn request creates the player's fighter once its
// last one has been gone the respawn delay; a transformation request is confirmed to the
// requester; a defeat's report, once the fighter has lived the respawn delay, removes the
// fighter and lets its player respawn. Answers arrive at the start of a later frame, as the
// network's do. Only the training mode talks to it: the arena talks to the real server.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/fighter/arena_link.h"
#include "client/fighter/rpcs.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "protocol/match_calls.h"

class BasePlayerInstance;
class TrainingServer;

// One player of the training room and its client's side: the person, or the dummy.
class TrainingSeat : public IFighterView, public IRoomProcedures {
public:
    // Builds the seat's fighter at a position, not yet configured.
    using FighterFactory = std::function<BasePlayerInstance&(engine::Vec3 position)>;

    TrainingSeat(TrainingServer& server, int playerId, std::string name, int colorId,
                 engine::Vec3 spawnPoint, FighterFactory factory);

    // The fighter's procedures.
    bool IsConnected() const override { return true; }
    void SendExternalEnergy(float amount) override;
    void SendNetworkSpecial(float energy, int techniquePosition) override;
    void SendFlip(int direction) override;
    void SendUpdateTransformation(bool next) override;
    // The room's "Death".
    void Death(int opponentId) override;

    BasePlayerInstance* Fighter() const { return fighter.Get(); }
    int PlayerId() const { return playerId; }
    const std::string& Name() const { return name; }

    // What this seat's client respawns with.
    protocol::to_server::RespawPlayer respawn;

private:
    friend class TrainingServer;

    TrainingServer& server;
    int playerId;
    std::string name;
    int colorId;
    engine::Vec3 spawnPoint;
    FighterFactory factory;
    engine::Handle<BasePlayerInstance> fighter;
    // Frame time of the fighter's start and of its end; a seat begins with none gone.
    double fighterSince = 0;
    double fighterGone = -1e9;
    bool respawnHeld = false;
    bool deathHeld = false;
};

class TrainingServer : public engine::Component {
public:
    // Least time from a fighter's end to the next, and from its start to its defeat counting.
    float respawnDelaySeconds = 1;

    TrainingSeat& AddSeat(int playerId, std::string name, int colorId, engine::Vec3 spawnPoint,
                          TrainingSeat::FighterFactory factory);
    const std::vector<std::unique_ptr<TrainingSeat>>& Seats() const { return seats; }

    // "RespawPlayer" from the seat's client.
    void RespawPlayer(TrainingSeat& seat, const protocol::to_server::RespawPlayer& call);
    // "Death" from the seat's client.
    void Death(TrainingSeat& seat, const protocol::to_server::Death& call);
    // "UpdateTransformation" on the seat's fighter.
    void UpdateTransformation(TrainingSeat& seat,
                              const protocol::to_server::UpdateTransformation& call);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pending {
        double due = 0;
        std::function<void()> run;
    };

    double Now() const;
    // Runs at the start of the first frame at or after `due`.
    void At(double due, std::function<void()> run);
    void Deliver();
    void Spawn(TrainingSeat& seat);
    void Die(TrainingSeat& seat, int killerId);

    std::vector<std::unique_ptr<TrainingSeat>> seats;
    std::vector<Pending> pending;
    int hook = 0;
};
