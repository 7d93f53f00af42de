/*
 * Takes the local fighter's technique from request to release. The request methods choose a
 * technique and hand it to StartTechnique, which checks the conditions, marks the fighter busy,
 * takes the energy and starts two timers. Update then calls Launch, which asks the arena pool for
 * the object. FinishTechniqueState frees the fighter, either straight after the launch or, for
 * techniques that finish by callback, from OnFinishTechnique.
 */
#include "client/fighter/controller_technique.h"

#include <spdlog/spdlog.h>

#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/rpcs.h"
#include "client/techniques/technique_pooling.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "fighter_presentation.h"
#include "technique_launch.h"

namespace {

// A technique without an MP value costs nothing.
float Cost(const TechniqueCustomObject& technique) {
    const engine::Protected<float>* mp = technique.MP();
    return mp ? mp->Get() : 0.0f;
}

}  // namespace

// Sets the link in both directions. The methods dereference _instance unchecked, so it has to be
// set before the first request or update.
ControllerTechnique& AddControllerTechnique(PlayerInstance& fighter) {
    auto& controller = fighter.GetGameObject().AddComponent<ControllerTechnique>();
    controller._instance = &fighter;
    fighter._controllerTechniques = &controller;
    return controller;
}

void ControllerTechnique::RequestTechnique() {
    StartTechnique(_instance->Attributes()->GetTechnique(static_cast<size_t>(techniqueIndex)),
                   techniqueIndex);
}

void ControllerTechnique::RequestTechnique(int index) {
    TechniqueCustomObject* technique =
        index >= 0 ? _instance->Attributes()->GetTechnique(static_cast<size_t>(index)) : nullptr;
    if (!technique) {
        spdlog::warn("technique {} not in the fighter's list", index);
        return;
    }
    // The selection moves only once the lookup has succeeded, so a bad index leaves the old one in
    // place.
    techniqueIndex = index;
    StartTechnique(technique, index);
}

void ControllerTechnique::RequestSmallBlast() {
    ControllerAttributes& attributes = *_instance->Attributes();
    TechniqueCustomObject* small = attributes.GetTechnique(TechniqueDamageType::SmallBall);
    if (!small) {
        spdlog::info("the fighter has no small blast");
        return;
    }
    // The network call needs a list position, so it is worked out by pointer distance: the fourth
    // entry gives 3. This relies on small pointing into techniqueData itself.
    StartTechnique(small, static_cast<int>(small - attributes.techniqueData.data()));
}

void ControllerTechnique::ChangeTechnique() {
    int count = static_cast<int>(_instance->Attributes()->TechniqueData().size());
    // Wraps round: with three techniques the index runs 0, 1, 2, 0. An empty list gives 0 and
    // avoids a modulo by zero.
    techniqueIndex = count > 0 ? (techniqueIndex + 1) % count : 0;
    ShowSelectedIcon();
}

void ControllerTechnique::Init() {
    ShowSelectedIcon();
}

void ControllerTechnique::ShowSelectedIcon() {
    // The cast gives null when there is no HUD or it has no technique button, and the icon is then
    // skipped.
    auto* button = dynamic_cast<ITechniqueButton*>(_instance->arena.hud.Get());
    const TechniqueCustomObject* selected =
        _instance->Attributes()->GetTechnique(static_cast<size_t>(techniqueIndex));
    if (button && selected && selected->Property()) {
        button->OverrideTechniqueButton(selected->Property()->icon);
    }
}

void ControllerTechnique::StartTechnique(TechniqueCustomObject* technique, int position) {
    if (!technique || !technique->Property() || !technique->Property()->techniqueProperty) {
        spdlog::warn("technique null");
        return;
    }
    PlayerInstance& f = *_instance;
    techObject = technique;
    property = technique->Property()->techniqueProperty;

    if (property->settings.onGround && !f.ControllerJump()->Grounded()) return;
    // Exactly enough energy passes: a cost of 20 with 20 in store leaves 0.
    if (f.ChargeEnergy < Cost(*technique)) return;
    // A small ball may be started during the delay, but like the others it starts the delay anew
    // below.
    if (onTechniqueDelay && property->damageType != TechniqueDamageType::SmallBall) return;

    // Techniques that don't need the ground freeze the body, so that a fighter in the air hangs
    // still until the technique ends.
    if (!property->settings.onGround) f.ControllerRigidbody()->ForceKinemactic();
    f.ControllerMovement()->ExternalStop();
    f.OnTechnique = true;
    f.ControllerCharging()->UpdateChargeRenderer();
    // Launch works from these values when the timer expires, so choosing another technique in the
    // meantime doesn't alter the one under way.
    pending = {property, technique->Offset(), technique->Alternative()};
    launchTimer.Start(GetWorld().Time(), technique->Time());
    onTechniqueDelay = true;
    coolDownTimer.Start(GetWorld().Time(), kTechniqueCoolDown);

    fighter::PlayAnimation(f, technique->Property()->animation);
    // Sends the energy as it stands before the cost is taken; swapping this with the next line
    // would change the value sent.
    f.NetworkPlayer()->NetworkSpecial(f.ChargeEnergy, position);
    f.ChargeEnergy -= Cost(*technique);
    ShowChargeUp(f, *technique);
    if (IMatchHud* hud = f.arena.hud.Get()) hud->SetEnergy(f.ChargeEnergy);
}

void ControllerTechnique::Update() {
    const engine::FrameTime& time = GetWorld().Time();
    if (coolDownTimer.Expire(time)) onTechniqueDelay = false;
    if (launchTimer.Expire(time)) Launch(pending);
}

void ControllerTechnique::Launch(const PendingLaunch& launch) {
    TechniquePooling* pool = ArenaTechniquePool();
    TechniqueRequest request =
        LaunchFrom(*_instance, *launch.property, launch.offset, launch.colorIndex);
    bool held = launch.property->settings.finishByCallback;
    // The hook travels inside the request, so it must be set before the pool is asked.
    if (held) request.onFinish = TechniqueFinishHook(*this, *this);
    TechniqueComponent* object = pool ? pool->RequestTechnique(request) : nullptr;
    // A launch that found no pool or no art must not leave the fighter held forever.
    if (held && object) {
        // Remembered so that OnFinishTechnique can hand the object back.
        instantiateData.push_back(TechniqueUse::Of(*object));
        _instance->OnTechniqueCallback = true;
        return;
    }
    FinishTechniqueState();
}

void ControllerTechnique::OnFinishTechnique() {
    _instance->OnTechniqueCallback = false;
    ReturnHeldObjects(instantiateData);
    FinishTechniqueState();
}

// A grounded fighter stays kinematic and at rest, while one in the air becomes dynamic again so
// that it can fall.
void ControllerTechnique::FinishTechniqueState() {
    PlayerInstance& f = *_instance;
    if (f.Grounded) {
        f.ControllerRigidbody()->ForceKinemactic();
    } else {
        f.ControllerRigidbody()->SetKinematic(Kinematic::Off);
    }
    f.OnTechnique = false;
    // Must follow the body switch above: DoMovement turns kinematic off, and in the other order a
    // grounded fighter with a button held would end up kinematic.
    if (f.RightButtonPressed) {
        f.ControllerMovement()->DoMovement(1);
    } else if (f.LeftButtonPressed) {
        f.ControllerMovement()->DoMovement(-1);
    } else {
        fighter::PlayAnimation(f, f.Grounded ? kGroundTrigger : kAirTrigger);
    }
}
