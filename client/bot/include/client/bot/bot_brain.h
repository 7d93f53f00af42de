// A bot's player: it looks at the arena every reaction time and plays its own fighter
// through the fighter's command gate, as keys would, never moving the body itself. It walks
// and flies toward the nearest live opponent, strikes when close, fires techniques when
// lined up at range, blocks techniques it sees coming, charges when low, transforms when
// its soul points are full, asks for a new fighter after a defeat and chats now and then.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/bot/bot_footing.h"
#include "client/bot/bot_skill.h"
#include "engine/component.h"
#include "engine/handle.h"

class BasePlayerInstance;
class PlayerInstance;
class TechniqueComponent;

class BotBrain : public engine::Component {
public:
    const BotSkill* skill = nullptr;
    const BotChat* chat = nullptr;
    // A world of one player has one local fighter: the one a bot of that world plays.
    static constexpr int kAnyLocalFighter = 0;

    // The fighter it plays: the world's local fighter with this network id.
    int playerId = kAnyLocalFighter;
    // Sends a line of the match chat; none: it says nothing.
    std::function<void(const std::string&)> say;
    // Asks for a new fighter while it has none; none: the arena brings one by itself.
    std::function<void()> respawn;
    // Least time between two respawn requests.
    float respawnRetrySeconds = 1;

    // What it does now, for tests and the trace of a run.
    struct Intent {
        // Walking: -1 left, 0 still, 1 right.
        int move = 0;
        // The side to face before striking; 0 either.
        int face = 0;
        // Jumping, then flying, while held.
        bool rise = false;
        bool block = false;
        bool charge = false;
        bool combat = false;
        // The technique to fire at this look; -1 none.
        int technique = -1;
        bool transform = false;
    };
    const Intent& Current() const { return intent; }
    // The fighter it plays, alive; null between lives.
    PlayerInstance* Fighter();
    // Lives it has lost since it came.
    int Defeats() const { return defeats; }

protected:
    void Update() override;

private:
    struct Target {
        BasePlayerInstance* fighter = nullptr;
        float dx = 0;
        float dy = 0;
    };

    void Think(PlayerInstance& self);
    void Act(PlayerInstance& self);
    Target NearestOpponent(const PlayerInstance& self);
    // A technique of someone else flying at it that it decided to block.
    bool BlockIncoming(const PlayerInstance& self);
    // The technique to fire now, or -1: the costliest it can pay for.
    int TechniqueToFire(const PlayerInstance& self) const;
    // Within this of the one it chases, it stops walking.
    float StopWithin() const;
    bool Arrived(const PlayerInstance& self);
    // Changes the walk and the rise where they would end in a deadly fall.
    void KeepFooting(PlayerInstance& self, int& move, bool& rise);
    // Where a flight across the drop ahead lands, if its energy takes it there.
    std::optional<Landing> PlanCrossing(const PlayerInstance& self, int direction);
    std::optional<Landing> NearestLanding(const PlayerInstance& self);
    // Turns the walk toward a way to the target's level when scenery stands between them.
    void FindTheWay(const PlayerInstance& self, const Target& target, Intent& next);
    void ChatNowAndThen();
    void AskForRespawn();
    bool Roll(float chance);
    double Now() const;

    Intent intent;
    // The opponent it walks to, since the last look.
    engine::Handle<BasePlayerInstance> chased;
    // Where the flight over a deadly drop it is on lands, and which way that is.
    std::optional<Landing> crossingTo;
    int crossingDirection = 0;
    // The energy a crossing it stands before needs; 0 none.
    float energyToCross = 0;
    // A crossing was planned (or found out of reach) since the last look.
    bool crossingJudged = false;
    // What the gate was last told.
    int heldMove = 0;
    bool heldRise = false;
    double nextLook = 0;
    double nextStrike = 0;
    double nextTechnique = 0;
    double nextRisePress = 0;
    double nextChat = -1;
    double nextRespawn = 0;
    // The object and launch last judged for a block, so each launch is rolled once.
    engine::Handle<TechniqueComponent> judgedObject;
    uint64_t judgedLaunch = 0;
    bool blockJudged = false;
    bool transformJudged = false;
    // A life is being played: its end is counted once.
    bool playing = false;
    int defeats = 0;
};
