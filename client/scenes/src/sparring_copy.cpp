/*
 * Gives the player's fighter in training a second, remote-style body that carries a melee hit box
 * and is driven by an OpponentController. Attach assembles and links the parts once; LateUpdate
 * then keeps the copy's id and animation trigger in step with the player's.
 */
#include "sparring_copy.h"

#include "client/appearance/controller_animation.h"
#include "client/arena/arena_layers.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/records/arena_settings.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

SparringCopy& SparringCopy::Attach(PlayerInstance& player, const FighterBodySettings& body) {
    engine::World& world = player.GetWorld();
    // Under the mirrored visual, so the hit box is always ahead of the player.
    engine::GameObject& object =
        world.CreateObject("Sparring Copy", player.ControllerTransform()->animationObject);
    object.SetLayer(PhysicsLayers::kTrainingHitBox);
    object.GetTransform().SetLocalPosition({body.hitBoxOffset.x, body.hitBoxOffset.y, 0});
    // A remote copy's parts that its driver reaches; they are never configured.
    auto& copy = object.AddComponent<BasePlayerInstance>();
    // These parts are set by hand because the copy is not built as a full fighter, and they have
    // to be in place before AddOpponentDriver receives it.
    copy.configuration = &object.AddComponent<PlayerConfiguration>();
    copy._networkPlayer = &object.AddComponent<RPCS>();
    copy._animation = &object.AddComponent<ControllerAnimation>();
    auto& hitBox = object.AddComponent<engine::BoxCollider2D>();
    hitBox.SetSize(body.hitBoxSize);
    OpponentController& driver = AddOpponentDriver(copy, hitBox);
    // The copy has no configuration of its own to draw on, so its driver works with the player's
    // attributes.
    driver.Attributes()->_attributes = player.Attributes();

    auto& mirror = object.AddComponent<SparringCopy>();
    mirror.player = &player;
    mirror.copy = &copy;
    mirror.driver = &driver;
    return mirror;
}

void SparringCopy::LateUpdate() {
    // Repeated each frame, so an id the player receives after Attach still reaches the copy.
    copy->NetworkID(player->NetworkID());
    const std::string& trigger = player->Animation()->LastAnimation();
    // Only a change is passed on. While the player stays on one trigger the driver is called once,
    // not on every frame.
    if (trigger != copy->Animation()->LastAnimation()) driver->OnChange(trigger);
}
