/*
 * Gathers what techniques need at launch and cleans up after them. A request is filled from the
 * fighter's current state, the arena's pools supply the objects, and objects still held can be
 * handed back together.
 */
#include "technique_launch.h"

#include <spdlog/spdlog.h>

#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_transform.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_custom_object.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"

TechniqueRequest LaunchFrom(BasePlayerInstance& fighter, const TechniqueProperty& property,
                            engine::Vec2 offset, int colorIndex) {
    TechniqueRequest request;
    // Kept as a pointer, so the property must outlive the request. Position, facing and power are
    // read once here, and later changes to the fighter do not alter the request.
    request.property = &property;
    request.offset = offset;
    request.colorIndex = colorIndex;
    request.position = fighter.ControllerTransform()->Pos();
    request.facing = static_cast<float>(fighter.ControllerTransform()->Direction());
    request.owner =
        fighter.IsNetworkClient() ? TechniqueOwner::LocalPlayer : TechniqueOwner::OtherPlayer;
    request.ownerLayer = fighter.GetGameObject().Layer();
    request.power = fighter.Attributes()->AttributePower();
    request.networkId = fighter.NetworkID();
    request.ownerInstanceId = TransformInstanceId(fighter.GetTransform());
    return request;
}

TechniquePooling* ArenaTechniquePool() {
    TechniquePooling* pool = TechniquePooling::instance.Get();
    if (!pool) spdlog::warn("no technique pool in the scene");
    return pool;
}

void ShowChargeUp(BasePlayerInstance& fighter, const TechniqueCustomObject& technique) {
    const EffectProperty* effect = technique.Effect();
    EffectPooling* effects = EffectPooling::instance.Get();
    // A technique without an effect and a scene without an effect pool both end here, with no
    // warning logged.
    if (!effect || !effects) return;
    effects->RequestEffect(*effect, fighter.ControllerTransform()->Pos(),
                           static_cast<float>(fighter.ControllerTransform()->Direction()),
                           technique.Alternative());
}

void ReturnHeldObjects(std::vector<TechniqueUse>& held) {
    TechniquePooling* pool = TechniquePooling::instance.Get();
    // Each pass removes one entry whether or not it was returned, so the loop ends and the list is
    // emptied even without a pool.
    while (!held.empty()) {
        // An object that ended by itself may be out again for someone else: not ours.
        if (pool && held.back().IsOut()) pool->DisableTechnique(*held.back().object.Get());
        held.pop_back();
    }
}
