/*
 * Replays a remote fighter's techniques on this client. RequestTechnique checks the position and
 * colour, shows the charge-up and queues a copy with its own timer; Update launches each entry
 * when its time is up. Objects that finish by callback are kept in instantiateData until
 * FinishTechniqueWithDelay starts the timer that leads to DisableTechniques. Energy and cooldown
 * are not checked here, unlike in ControllerTechnique.
 */
#include "client/fighter/opponent_technique.h"

#include <spdlog/spdlog.h>

#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_transform.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "technique_launch.h"

namespace {

// Another player's colour index, checked against the art it selects.
bool HasArtFor(const TechniqueCustomObject& technique, const TechniqueProperty& property) {
    // With three entries, 0 to 2 fit and 3 does not. The effect is optional, but if there is one
    // it must have the colour too.
    auto fits = [&](size_t count) {
        return technique.Alternative() >= 0 && static_cast<size_t>(technique.Alternative()) < count;
    };
    const EffectProperty* effect = technique.Effect();
    return fits(property.artConfig.size()) && (!effect || fits(effect->data.size()));
}

}  // namespace

OpponentTechnique& AddOpponentTechnique(BasePlayerInstance& fighter, OpponentController& driver) {
    auto& technique = fighter.GetGameObject().AddComponent<OpponentTechnique>();
    technique._instance = &fighter;
    driver._technique = &technique;
    return technique;
}

void OpponentTechnique::RequestTechnique(int techniquePosition) {
    BasePlayerInstance& f = *_instance;
    const TechniqueCustomObject* technique =
        techniquePosition >= 0
            ? f.Attributes()->GetTechnique(static_cast<size_t>(techniquePosition))
            : nullptr;
    const TechniqueProperty* asset =
        technique && technique->Property() ? technique->Property()->techniqueProperty : nullptr;
    if (!asset) {
        spdlog::warn("fighter {}: no technique at position {}", f.NetworkID(), techniquePosition);
        return;
    }
    // Must come before anything is shown or queued, since the launch passes the colour on without
    // another check.
    if (!HasArtFor(*technique, *asset)) {
        spdlog::warn("fighter {}: technique {} has no colour {}", f.NetworkID(), asset->name,
                     technique->Alternative());
        return;
    }
    techniqueObjectReference = *technique;
    propertyReference = asset;
    ShowChargeUp(f, *technique);
    // Queues a copy, so later changes to the fighter's list don't reach a launch already waiting.
    // Each entry has its own timer, so a second request doesn't replace the first.
    PendingLaunch launch{*technique, {}};
    launch.timer.Start(GetWorld().Time(), technique->Time());
    pending.push_back(launch);
}

void OpponentTechnique::Update() {
    const engine::FrameTime& time = GetWorld().Time();
    // By index: the list is only appended to meanwhile.
    for (size_t i = 0; i < pending.size();) {
        if (!pending[i].timer.Expire(time)) {
            ++i;
            continue;
        }
        // Copied out because the erase destroys the entry. The index stays put, as the next entry
        // moves into its place: if A and B are both due, A leaves slot 0 and B is then handled
        // there.
        TechniqueCustomObject technique = pending[i].technique;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        Launch(technique);
    }
    if (finishTimer.Expire(time)) DisableTechniques();
}

void OpponentTechnique::Launch(const TechniqueCustomObject& technique) {
    TechniquePooling* pool = ArenaTechniquePool();
    // Without a pool the launch is dropped; its entry has already left the queue.
    if (!pool) return;
    const TechniqueProperty& asset = *technique.Property()->techniqueProperty;
    positionReference = _instance->ControllerTransform()->Pos();
    TechniqueComponent* object = pool->RequestTechnique(
        LaunchFrom(*_instance, asset, technique.Offset(), technique.Alternative()));
    // Only techniques that finish by callback are kept, because DisableTechniques has to return
    // those.
    if (object && asset.settings.finishByCallback) {
        instantiateData.push_back(TechniqueUse::Of(*object));
        OnTechniqueCallback = true;
    }
}

void OpponentTechnique::FinishTechniqueWithDelay() {
    // Puts the return off by networkDelay; Update carries it out once the timer expires.
    finishTimer.Start(GetWorld().Time(), networkDelay);
}

void OpponentTechnique::DisableTechniques() {
    OnTechniqueCallback = false;
    ReturnHeldObjects(instantiateData);
}
