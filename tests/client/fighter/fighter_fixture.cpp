#include "fighter_fixture.h"

#include <algorithm>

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
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/frame/controller_update.h"
#include "client/records/customization_database.h"
#include "engine/box_collider.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "support/test_data_dir.h"

namespace fighter_test {

size_t RecordingView::Count(const std::string& name) const {
    return static_cast<size_t>(std::count_if(
        sent.begin(), sent.end(), [&](const SentProcedure& p) { return p.name == name; }));
}

FighterFixture::FighterFixture() {
    const content::ContentSet& content = testsupport::AuthoredContent();
    engine::GameObject& floor = world.CreateObject("floor");
    floor.SetLayer(kGroundLayer);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider2D>().SetSize({60, 1});

    engine::GameObject& body = world.CreateObject("fighter");
    body.GetTransform().SetPosition({0, 0.5f, 0});
    engine::GameObject& visual = world.CreateObject("visual", &body.GetTransform());
    engine::GameObject& feet = world.CreateObject("feet", &body.GetTransform());
    feet.GetTransform().SetLocalPosition({0, -0.5f, 0});

    auto& rb = body.AddComponent<engine::Rigidbody2D>();
    rb.SetGravityScale(ControllerRigidbody::kGroundGravity);
    body.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 1});

    auto& f = body.AddComponent<PlayerInstance>();
    fighter = &f;
    f.isNetworkClient = true;
    f._controllerUpgrade = &body.AddComponent<ControllerUpdate>();
    f.configuration = f._configuration = &body.AddComponent<PlayerConfiguration>();
    f.configuration->_instance = &f;
    f.configuration->UseDatabase(&content.customDatabase);
    f.attributes = &body.AddComponent<ControllerAttributes>();
    f.attributes->_intance = &f;
    f.attributes->UseDatabases(&content.customDatabase, nullptr);
    f._transformationController = &body.AddComponent<ControllerTransformation>();
    f._transformationController->_instance = &f;
    f._transformationController->_configuration = f.configuration;
    f._networkPlayer = &body.AddComponent<RPCS>();
    f._networkPlayer->_instance = &f;
    f._networkPlayer->_playerInstance = &f;
    f._networkPlayer->view.Set(&view);
    f._animation = &body.AddComponent<ControllerAnimation>();
    f._controllerTransform = &body.AddComponent<ControllerTransform>();
    f._controllerTransform->animationObject = &visual.GetTransform();
    f._health = &body.AddComponent<ControllerHealth>();
    f._health->_instance = &f;
    f._controller = &body.AddComponent<PlayerCommand>();
    f._controller->_instance = &f;
    f._controller->bindings = &content.keyBindings;
    f._controllerRigidbody = &body.AddComponent<ControllerRigidbody>();
    f._controllerRigidbody->rb = &rb;
    f._controllerMovement = &body.AddComponent<ControllerMovement>();
    f._controllerMovement->_instance = &f;
    f._controllerJump = &body.AddComponent<ControllerJump>();
    f._controllerJump->_instance = &f;
    f._controllerJump->groundRaycast = {&feet.GetTransform(), 0.1f, engine::LayerBit(kGroundLayer)};
    f._controllerJump->jumpAnimation = content.fighter.jumpPrefix;
    f._controllerFly = &body.AddComponent<ControllerFly>();
    f._controllerFly->_instance = &f;
    f._controllerCharging = &body.AddComponent<ControllerCharging>();
    f._controllerCharging->_instance = &f;
    f._controllerBlock = &body.AddComponent<ControllerBlock>();
    f._controllerBlock->_instance = &f;
    f._controllerCombat = &body.AddComponent<ControllerCombat>();
    f._controllerCombat->_instance = &f;
    f._controllerCombat->meleeData = content.fighter.comboSteps;
    f._controllerCombat->layer = engine::LayerBit(kTargetLayer);
    f._controllerCombat->raycastObject = &body.GetTransform();
    f._controllerDeath = &body.AddComponent<ControllerDeath>();
    f._controllerDeath->_instance = &f;
    auto& collider = body.AddComponent<ControllerCollider>();
    collider._instance = &f;
    f._controllerTechniques = &techniques;
    f.arena.hud.Set(&hud);
    f.arena.camera.Set(&arena);
    f.arena.rules.Set(&arena);
    f.arena.room.Set(&arena);

    const RaceProperty& human = *content.customDatabase.GetRace(Race::Human);
    f.attributes->ConfigureCustomCharacter(human, Race::Human, Transformation::Good);
    f.attributes->ConfigureAttribute(
        *human.GetTransformationProperty(Transformation::Good)->GetMultipler(0));
    f._transformationController->Configure({0}, 0);
    Frames(2);
}

void FighterFixture::Frames(int count) {
    for (int i = 0; i < count; ++i)
        world.Frame(kStep);
}

void FighterFixture::PlaceTarget(float distance) {
    engine::GameObject& target = world.CreateObject("target");
    target.SetLayer(kTargetLayer);
    float x = fighter->GetTransform().Position().x + distance + 0.5f;
    target.GetTransform().SetPosition({x, 0.5f, 0});
    target.AddComponent<engine::BoxCollider2D>().SetSize({1, 2});
}

}  // namespace fighter_test
