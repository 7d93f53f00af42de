/*
 * Creates a fighter's components and sets the pointers between them. AddFighterComponents lays the
 * common base and must run first, because AddLocalControllers and AddOpponentDriver both use
 * fields it fills, such as configuration and _networkPlayer. AddLocalControllers then adds input,
 * physics and combat control for the local player, while AddOpponentDriver adds a driver and hit
 * box for a fighter steered from elsewhere. DestroyFighter removes the whole object.
 */
#include "client/fighter/fighter_assembly.h"

#include "client/appearance/controller_animation.h"
#include "client/appearance/controller_renderer.h"
#include "client/appearance/customize_character.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_block.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_collider.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_death.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_movement.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/controller_technique.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/opponent_technique.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/frame/controller_update.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace {

// Returns the new component with its links still unset; the caller has to fill them in.
template <class T>
T& Add(BasePlayerInstance& fighter) {
    return fighter.GetGameObject().AddComponent<T>();
}

}  // namespace

void AddFighterComponents(BasePlayerInstance& f, engine::Transform& visual) {
    f.configuration = &Add<PlayerConfiguration>(f);
    f.configuration->_instance = &f;
    f.attributes = &Add<ControllerAttributes>(f);
    f.attributes->_intance = &f;
    f._transformationController = &Add<ControllerTransformation>(f);
    f._transformationController->_instance = &f;
    // Copies the pointer's present value, so the configuration has to be created before this line,
    // or null would be stored.
    f._transformationController->_configuration = f.configuration;
    f._networkPlayer = &Add<RPCS>(f);
    f._networkPlayer->_instance = &f;
    f._animation = &Add<ControllerAnimation>(f);
    // Set here and not with the controller's other links, because the animation component has only
    // just been created.
    f._transformationController->_animation = f._animation;
    f._controllerTransform = &Add<ControllerTransform>(f);
    // Facing is applied to the visual object, so flipping it leaves the scale of the fighter's own
    // object alone.
    f._controllerTransform->animationObject = &visual;
    // Sits on the visual's object, unlike the other components added here, which go on the
    // fighter's.
    f._customize = &visual.GetGameObject().AddComponent<CustomizeCharacter>();
    f._customize->animation = engine::HandleOf(*f._animation);
    f._renderer = &Add<ControllerRenderer>(f);
    f._health = &Add<ControllerHealth>(f);
    f._health->_instance = &f;
}

void AddLocalControllers(PlayerInstance& f, engine::Rigidbody2D& body, engine::Transform& feet) {
    f.isNetworkClient = true;
    f._configuration = f.configuration;
    // Fails on a null pointer unless AddFighterComponents has already created the network
    // component.
    f._networkPlayer->_playerInstance = &f;
    f._controllerUpgrade = &Add<ControllerUpdate>(f);
    f._controller = &Add<PlayerCommand>(f);
    f._controller->_instance = &f;
    f._controllerRigidbody = &Add<ControllerRigidbody>(f);
    // Kept as a plain pointer, as are the feet below, so both must outlive the controllers that
    // use them.
    f._controllerRigidbody->rb = &body;
    f._controllerMovement = &Add<ControllerMovement>(f);
    f._controllerMovement->_instance = &f;
    f._controllerJump = &Add<ControllerJump>(f);
    f._controllerJump->_instance = &f;
    f._controllerJump->groundRaycast.raycastObject = &feet;
    f._controllerFly = &Add<ControllerFly>(f);
    f._controllerFly->_instance = &f;
    f._controllerCharging = &Add<ControllerCharging>(f);
    f._controllerCharging->_instance = &f;
    f._controllerBlock = &Add<ControllerBlock>(f);
    f._controllerBlock->_instance = &f;
    f._controllerCombat = &Add<ControllerCombat>(f);
    f._controllerCombat->_instance = &f;
    f._controllerCombat->raycastObject = &f.GetTransform();
    f._controllerDeath = &Add<ControllerDeath>(f);
    f._controllerDeath->_instance = &f;
    // The fighter keeps no pointer to this one; only the back link is set.
    Add<ControllerCollider>(f)._instance = &f;
    AddControllerTechnique(f);
}

// Gives the driver a power source that forwards to the fighter's ControllerAttributes, then makes
// the driver known to the configuration, the network component, the hit box and the technique
// replay.
OpponentController& AddOpponentDriver(BasePlayerInstance& f,
                                      engine::BoxCollider2D& damageCollider) {
    auto& attributes = Add<OpponentAttributes>(f);
    attributes._attributes = f.attributes;
    auto& driver = Add<OpponentController>(f);
    driver._instance = &f;
    driver._attributes = &attributes;
    driver.damageCollider = &damageCollider;
    damageCollider.SetMode(engine::ColliderMode::Trigger);
    // Starts switched off. OpponentController::OnChange enables the box for attack triggers, so
    // without this it would be active before the first attack.
    damageCollider.SetEnabled(false);
    engine::GameObject& hitBox = damageCollider.GetGameObject();
    hitBox.Tags().Add(ObjectTags::kOpponentCollider);
    // Placed on the hit box's own object, so that code which finds that object can reach the
    // driver through it.
    hitBox.AddComponent<OpponentCollider>()._controller = &driver;
    f.configuration->OpponentController = &driver;
    f._networkPlayer->_opponentController = &driver;
    AddOpponentTechnique(f, driver);
    return driver;
}

void DestroyFighter(BasePlayerInstance& f) {
    // The rig gets its death call while the fighter's object still exists, so this has to come
    // before Destroy.
    if (CustomizeCharacter* rig = f.Customize()) rig->OnDeath();
    f.GetWorld().Destroy(f.GetGameObject());
}
