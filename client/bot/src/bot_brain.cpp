#include "client/bot/bot_brain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/arena/on_instantiate.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/records/technique_property.h"
#include "client/techniques/object_tags.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_custom_object.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// Within this height of each other, a technique meets its target and a strike lands.
constexpr float kLevelHeight = 0.3f;
// A technique flying at it closer than this is worth a block.
constexpr float kBlockLookAhead = 2.5f;
// Higher than this above it, a target is climbed to; lower, a flight is given up.
constexpr float kClimbHeight = 0.4f;
constexpr float kDropHeight = -0.3f;
// Between two presses of the jump control while climbing: each is one more jump.
constexpr float kRisePressSeconds = 0.3f;
// How far ahead of its middle a walking fighter looks for the edge of its footing: past its
// half width, and a frame's step at 30 frames a second.
constexpr float kEdgeLookAhead = 0.35f;
// A crossing is looked for this high above it (a flight climbs on the way) and this far.
constexpr float kCrossHeadroom = 2.0f;
constexpr float kLongestCrossing = 16.0f;
// Energy kept spare on a crossing, beyond what the flight is expected to burn.
constexpr float kCrossingSpareEnergy = 1.0f;
// A crossing flies this high over its landing (under platforms above it).
constexpr float kCruiseHeight = 1.0f;
// Within this of a landing or a way to another level, it is there.
constexpr float kThereWithin = 0.2f;
// The farthest a way up or down to another level is looked for; an opponent farther than
// this is gone down to toward it, even when the other way down is nearer.
constexpr float kLongestWay = 10.0f;
constexpr float kFarOpponent = 4.0f;

bool IsTeamLayer(int layer) {
    return layer == PhysicsLayers::kTeam1Fighter || layer == PhysicsLayers::kTeam2Fighter;
}

bool SameTeam(const BasePlayerInstance& a, const BasePlayerInstance& b) {
    int layer = a.Configuration() ? a.Configuration()->Layer : 0;
    return IsTeamLayer(layer) && b.Configuration() && b.Configuration()->Layer == layer;
}

bool Alive(BasePlayerInstance& fighter) {
    if (!fighter.GetGameObject().ActiveInHierarchy()) return false;
    if (PlayerInstance* local = fighter.Local()) return !local->Dead;
    if (fighter.GetGameObject().Layer() == PhysicsLayers::kDefeatedFighter) return false;
    return !fighter.Health() || fighter.Health()->Life() > ControllerHealth::kNoLifeLeft;
}

engine::Vec2 Where(const engine::Component& c) {
    return c.GetTransform().Position().XY();
}

int Sign(float value) {
    return value < 0 ? -1 : 1;
}

float Cost(const TechniqueCustomObject& technique) {
    const engine::Protected<float>* mp = technique.MP();
    return mp ? mp->Get() : 0.0f;
}

}  // namespace

PlayerInstance* BotBrain::Fighter() {
    for (const auto& handle : ArenaFighters::Of(GetWorld()).Live()) {
        BasePlayerInstance* fighter = handle.Get();
        PlayerInstance* local = fighter ? fighter->Local() : nullptr;
        if (!local || local->Dead) continue;
        if (playerId == kAnyLocalFighter || local->NetworkID() == playerId) return local;
    }
    return nullptr;
}

void BotBrain::Update() {
    if (!skill) return;
    ChatNowAndThen();
    PlayerInstance* self = Fighter();
    if (!self && playing) ++defeats;  // its fighter is dead or gone: that life is lost
    playing = self != nullptr;
    if (!self) {
        intent = {};
        heldMove = 0;
        heldRise = false;
        AskForRespawn();
        return;
    }
    nextRespawn = Now() + respawnRetrySeconds;
    if (!self->Controller()) return;
    if (Now() >= nextLook) {
        Think(*self);
        // A little unevenness, so bots of one skill do not move in step.
        nextLook = Now() + skill->reactionSeconds * GetWorld().GetRandom().Range(0.8f, 1.2f);
    }
    Act(*self);
}

double BotBrain::Now() const {
    return GetWorld().Time().Time();
}

bool BotBrain::Roll(float chance) {
    return GetWorld().GetRandom().Value() < chance;
}

void BotBrain::Think(PlayerInstance& self) {
    Intent next;
    chased = {};
    crossingJudged = false;
    if (self.ChargeSP >= ControllerCharging::kFullSoulPoints && self.TransformationController() &&
        self.TransformationController()->NextTransformation() == Alternative::Alternative1) {
        if (!transformJudged) next.transform = Roll(skill->transformChance);
        transformJudged = true;
        // The gate refuses it while charging or blocking: this look does nothing else.
        if (next.transform) {
            intent = next;
            return;
        }
    } else {
        transformJudged = false;
    }
    if (BlockIncoming(self)) {
        next.block = true;
        intent = next;
        return;
    }
    Target target = NearestOpponent(self);
    float distance =
        target.fighter ? std::hypot(target.dx, target.dy) : std::numeric_limits<float>::infinity();
    bool safe = distance > skill->safeDistance;
    // Short of a crossing's energy at an edge, it charges up to that too.
    float chargeTo =
        std::max(self.Charging ? skill->chargeUntil : skill->chargeBelow, energyToCross);
    if (safe && self.ChargeEnergy < chargeTo) {
        next.charge = true;
        intent = next;
        return;
    }
    if (!target.fighter) {
        intent = next;
        return;
    }
    float aimedDy = target.dy + GetWorld().GetRandom().Range(-skill->aimError, skill->aimError);
    float reach = std::abs(target.dx);
    int toward = Sign(target.dx);
    bool facing = self.ControllerTransform()->Direction() == toward;
    if (reach <= skill->meleeReach && std::abs(target.dy) < kLevelHeight) {
        // Close: turn if needed, then strike.
        next.face = toward;
        next.combat = true;
        intent = next;
        return;
    }
    bool lined = std::abs(aimedDy) < kLevelHeight && reach >= skill->techniqueMinRange &&
                 reach <= skill->techniqueMaxRange;
    if (lined && facing && Now() >= nextTechnique && Roll(skill->techniqueChance)) {
        next.technique = TechniqueToFire(self);
        if (next.technique >= 0) {
            intent = next;
            return;
        }
    }
    next.move = reach > StopWithin() ? toward : 0;
    chased = engine::HandleOf(*target.fighter);
    // Right under or beside an opponent a little higher, neither striking nor walking helps.
    bool underneath = reach <= skill->meleeReach && target.dy >= kLevelHeight;
    next.rise = aimedDy > kClimbHeight || underneath || (self.Fly && aimedDy > kDropHeight);
    FindTheWay(self, target, next);
    intent = next;
}

BotBrain::Target BotBrain::NearestOpponent(const PlayerInstance& self) {
    Target nearest;
    float best = std::numeric_limits<float>::infinity();
    engine::Vec2 at = Where(self);
    for (const auto& handle : ArenaFighters::Of(GetWorld()).Live()) {
        BasePlayerInstance* other = handle.Get();
        if (!other || other == &self || !Alive(*other) || SameTeam(self, *other)) continue;
        engine::Vec2 gap = Where(*other) - at;
        float distance = std::hypot(gap.x, gap.y);
        if (distance >= best) continue;
        best = distance;
        nearest = {other, gap.x, gap.y};
    }
    return nearest;
}

bool BotBrain::BlockIncoming(const PlayerInstance& self) {
    TechniquePooling* pool = TechniquePooling::instance.Get();
    if (!pool) return false;
    engine::Vec2 at = Where(self);
    for (const SpecialinstantiatedConfig& type : pool->instantiatedList) {
        for (const auto& handle : type.data) {
            TechniqueComponent* object = handle.Get();
            if (!object || !object->enable || !object->configuration) continue;
            const TechniqueConfiguration& config = object->Configuration();
            if (config.PlayerNetworkId() == self.NetworkID()) continue;
            engine::Vec2 head = config.HeadTransform().Position().XY();
            float ahead = (at.x - head.x) * Sign(config.ObjectScale());
            if (ahead < 0 || ahead > kBlockLookAhead || std::abs(at.y - head.y) > kLevelHeight) {
                continue;
            }
            // One roll per launch: a bot that chose not to block does not change its mind.
            if (judgedObject.Get() != object || judgedLaunch != object->Launch()) {
                judgedObject = engine::HandleOf(*object);
                judgedLaunch = object->Launch();
                blockJudged = Roll(skill->blockChance);
            }
            if (blockJudged) return true;
        }
    }
    return false;
}

int BotBrain::TechniqueToFire(const PlayerInstance& self) const {
    const std::vector<TechniqueCustomObject>& list = self.Attributes()->TechniqueData();
    int chosen = -1;
    float chosenCost = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const TechniqueCustomObject& technique = list[i];
        const TechniqueCustomProperty* custom = technique.Property();
        if (!custom || !custom->techniqueProperty) continue;
        if (custom->techniqueProperty->settings.onGround && !self.Grounded) continue;
        float cost = Cost(technique);
        if (cost > self.ChargeEnergy || cost <= chosenCost) continue;
        chosen = static_cast<int>(i);
        chosenCost = cost;
    }
    return chosen;
}

// Presses and releases through the gate, as the keys would.
void BotBrain::Act(PlayerInstance& self) {
    PlayerCommand& command = *self.Controller();
    if (!intent.block && self.OnBlock) command.OnStopBlock();
    if (!intent.charge && self.Charging) command.OnStopCharge();
    if (intent.transform) {
        command.OnTransformation();
        intent.transform = false;
    }
    // Blocking, charging and firing stand still and cannot be done in flight.
    bool still = intent.block || intent.charge || intent.technique >= 0;
    bool rise = intent.rise && !still;
    int move = still || Arrived(self) ? 0 : intent.move;
    KeepFooting(self, move, rise);
    if (!rise && heldRise) {
        command.StopJump();
        heldRise = false;
    }
    if (rise && (!heldRise || (!self.Fly && Now() >= nextRisePress))) {
        if (heldRise) command.StopJump();
        command.OnJump();
        heldRise = true;
        nextRisePress = Now() + kRisePressSeconds;
    }
    if (move != heldMove) {
        if (heldMove != 0) command.OnStopMovement(heldMove);
        if (move != 0) command.OnMovement(move);
        heldMove = move;
    }
    // A turn on the spot: a tap of that side, which faces it without a step.
    if (heldMove == 0 && intent.face != 0 &&
        self.ControllerTransform()->Direction() != intent.face) {
        command.OnMovement(intent.face);
        command.OnStopMovement(intent.face);
    }
    if (self.Fly && still) return;
    if (intent.block && !self.OnBlock) command.OnBlock();
    if (intent.charge && !self.Charging) command.OnCharge();
    if (intent.technique >= 0) {
        command.OnTechnique(intent.technique);
        if (self.OnTechnique) {
            nextTechnique = Now() + skill->techniqueIntervalSeconds;
            intent.technique = -1;
        }
    }
    bool facing = intent.face == 0 || self.ControllerTransform()->Direction() == intent.face;
    if (intent.combat && facing && Now() >= nextStrike) {
        command.OnCombat();
        nextStrike = Now() + skill->comboIntervalSeconds;
    }
}

float BotBrain::StopWithin() const {
    return skill->meleeReach * 0.75f;
}

// Walking up to the one it chases, it stops once within reach or past it, whenever that
// comes between two looks.
bool BotBrain::Arrived(const PlayerInstance& self) {
    BasePlayerInstance* target = chased.Get();
    if (intent.move == 0 || !target || !Alive(*target)) return false;
    float dx = Where(*target).x - Where(self).x;
    return std::abs(dx) <= StopWithin() || Sign(dx) != intent.move;
}

// Never into the lethal zone or off the world: at the edge of its footing it goes on only
// with a flight to solid footing across, and in the air over a deadly drop it flies on, low
// over the footing it set out for (or the nearest), until it is there.
void BotBrain::KeepFooting(PlayerInstance& self, int& move, bool& rise) {
    engine::World& world = GetWorld();
    engine::Vec2 at = Where(self);
    auto reached = [&] {
        float dx = crossingTo->x - at.x;
        return std::abs(dx) < kThereWithin || Sign(dx) != crossingDirection;
    };
    if (crossingTo && self.Grounded && reached()) crossingTo.reset();
    if (!crossingTo && !self.Grounded && FootingBelow(world, at).deadly) {
        crossingTo = NearestLanding(self);
        if (crossingTo) crossingDirection = Sign(crossingTo->x - at.x);
    }
    if (crossingTo && !reached()) {
        move = crossingDirection;
        rise = at.y < crossingTo->top + kCruiseHeight;
        return;
    }
    if (move == 0 ||
        !FootingBelow(world, {at.x + static_cast<float>(move) * kEdgeLookAhead, at.y}).deadly) {
        if (move != 0) energyToCross = 0;
        return;
    }
    // Once a look: the answer holds until it decides anew.
    if (!crossingJudged) crossingTo = PlanCrossing(self, move);
    crossingJudged = true;
    if (crossingTo) {
        crossingDirection = move;
        rise = true;
    } else {
        move = 0;
    }
}

std::optional<Landing> BotBrain::PlanCrossing(const PlayerInstance& self, int direction) {
    engine::Vec2 at = Where(self);
    // Up to a higher one it chases, else on about its own level.
    BasePlayerInstance* target = chased.Get();
    float headroom = kLevelHeight;
    if (target) {
        headroom = std::clamp(Where(*target).y - at.y + kLevelHeight, headroom, kCrossHeadroom);
    }
    std::optional<Landing> landing =
        LandingAcross(GetWorld(), at, direction, headroom, kLongestCrossing);
    energyToCross = 0;
    if (!landing) return std::nullopt;
    const ControllerAttributes& numbers = *self.Attributes();
    float seconds = std::abs(landing->x - at.x) / std::max(numbers.MovementSpeed(), 0.1f);
    float needed = seconds * numbers.FlyEnergyRate() + kCrossingSpareEnergy;
    if (self.ChargeEnergy >= needed) return landing;
    // Worth charging for only if a full charge would do.
    if (needed <= ControllerCharging::kFullEnergy) energyToCross = needed;
    return std::nullopt;
}

std::optional<Landing> BotBrain::NearestLanding(const PlayerInstance& self) {
    engine::Vec2 at = Where(self);
    std::optional<Landing> best;
    for (int direction : {-1, 1}) {
        std::optional<Landing> landing =
            LandingAcross(GetWorld(), at, direction, 0, kLongestCrossing);
        if (landing && (!best || std::abs(landing->x - at.x) < std::abs(best->x - at.x))) {
            best = landing;
        }
    }
    return best;
}

// Solid scenery between it and an opponent on another level: first to where the way down
// (an end of its platform) or up (out from under the one above) opens.
void BotBrain::FindTheWay(const PlayerInstance& self, const Target& target, Intent& next) {
    engine::World& world = GetWorld();
    engine::Vec2 at = Where(self);
    engine::Vec2 there{at.x + target.dx, at.y + target.dy};
    if (std::abs(target.dy) < kLevelHeight || ClearLine(world, at, there)) return;
    std::optional<float> way;
    if (target.dy < 0) {
        if (!self.Grounded) return;
        int prefer = std::abs(target.dx) > kFarOpponent ? Sign(target.dx) : 0;
        way = StepDown(world, at, kLevelHeight, kLongestWay, prefer);
        if (way) next.rise = false;
    } else {
        way = OpenSky(world, at, target.dy + kLevelHeight, kLongestWay);
    }
    if (!way) return;
    chased = {};
    // Open above: straight up until past what is in the way.
    next.move = std::abs(*way - at.x) < kThereWithin ? 0 : Sign(*way - at.x);
}

void BotBrain::ChatNowAndThen() {
    if (!chat || chat->lines.empty() || !say) return;
    engine::Random& random = GetWorld().GetRandom();
    if (nextChat < 0) nextChat = Now() + random.Range(chat->minSeconds, chat->maxSeconds);
    if (Now() < nextChat) return;
    say(chat->lines[static_cast<size_t>(random.Range(0, static_cast<int>(chat->lines.size())))]);
    nextChat = Now() + random.Range(chat->minSeconds, chat->maxSeconds);
}

void BotBrain::AskForRespawn() {
    if (!respawn || Now() < nextRespawn) return;
    nextRespawn = Now() + respawnRetrySeconds;
    respawn();
}
