/*
 * Builds the small world in which the fighter tests run. The constructor lays a floor, assembles
 * the local fighter and connects it to the fixture's recorders, then gives it the human race's
 * first level and runs two frames. RemoteFighter() adds another player's fighter on demand, with a
 * hit box and without those recorders. Announcement() turns a skin from the authored catalogue
 * into the text that configures either kind.
 */
#include "fighter_fixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "client/appearance/character_animator_param.h"
#include "client/appearance/controller_renderer.h"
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
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/frame/controller_update.h"
#include "client/records/custom_network_data.h"
#include "client/records/customization_database.h"
#include "client/records/user_network_data.h"
#include "engine/box_collider.h"
#include "engine/physics_world.h"
#include "engine/resources.h"
#include "engine/rigidbody.h"
#include "support/test_data_dir.h"

namespace fighter_test {

size_t RecordingView::Count(const std::string& name) const {
    return static_cast<size_t>(std::count_if(
        sent.begin(), sent.end(), [&](const SentProcedure& p) { return p.name == name; }));
}

std::string Announcement(const std::string& characterId, int skin, std::vector<int> levels,
                         std::string customItems, int nicknameColor) {
    // The character must exist, since the result is dereferenced unchecked. A skin index out of
    // range throws from at().
    const GlobalAPI::Character& character =
        *testsupport::AuthoredContent().FindCharacter(characterId);
    const GlobalAPI::CharacterSkinShop& look = character.SkinShop.at(static_cast<size_t>(skin));
    CustomNetworkData custom;
    custom.customizeData = OutfitListJson(look.OutfitData);
    custom.techniqueData = TechniqueListJson(look.TechniqueData);
    custom.customItemData = std::move(customItems);
    // The levels keep the order they were given in: {3, 0, 1} becomes "[3,0,1]". Tests rely on
    // this to announce unsorted lists.
    nlohmann::json list = levels;
    custom.transformationData = list.dump();
    custom.raceType = character.Race;
    custom.transformationType = character.Transformation;
    // The first entry of the list is sent as the current level, so levels must not be empty.
    return UserNetworkData(custom.ToJson(), levels.front(), skin, nicknameColor).ToJson();
}

bool AuraShown(BasePlayerInstance& f) {
    const auto& aura = f.Customize()->auraData;
    for (const auto& slot : aura) {
        // One missing or hidden slot is enough for the answer to be false.
        if (!slot || !slot->Shown()) return false;
    }
    return !aura.empty();
}

namespace {

void UseAuthoredContent(BasePlayerInstance& f, AnimatorPooling& pool) {
    const content::ContentSet& content = testsupport::AuthoredContent();
    f.configuration->UseDatabase(&content.customDatabase);
    // No upgrade manager is passed, so fighters in this fixture get their numbers without a
    // catalogue of upgrades.
    f.attributes->UseDatabases(&content.customDatabase, nullptr);
    f.Customize()->UseDatabase(&content.customDatabase);
    f.Customize()->pool = engine::HandleOf(pool);
    f.Renderer()->UseTables(&content.others);
}

}  // namespace

FighterFixture::FighterFixture() {
    const content::ContentSet& content = testsupport::AuthoredContent();
    // The rig's animator controllers, drawn by the build.
    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
    pool = &world.CreateObject("slot pool").AddComponent<AnimatorPooling>();
    engine::GameObject& floor = world.CreateObject("floor");
    floor.SetLayer(kGroundLayer);
    // The box is 1 high, so a centre at -0.5 puts its top at y 0.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider2D>().SetSize({60, 1});

    engine::GameObject& body = world.CreateObject("fighter");
    // The body's collider is 1 high too, so a centre at 0.5 rests its lower edge on the floor at y
    // 0. The feet, 0.5 below the centre, sit at that same height.
    body.GetTransform().SetPosition({0, 0.5f, 0});
    engine::GameObject& visual = world.CreateObject("visual", &body.GetTransform());
    engine::GameObject& feet = world.CreateObject("feet", &body.GetTransform());
    feet.GetTransform().SetLocalPosition({0, -0.5f, 0});

    auto& rb = body.AddComponent<engine::Rigidbody2D>();
    rb.SetGravityScale(ControllerRigidbody::kGroundGravity);
    // Without friction the floor does not slow the walk below the authored speed.
    auto& bodyCollider = body.AddComponent<engine::BoxCollider2D>();
    bodyCollider.SetSize({0.5f, 1});
    bodyCollider.SetFriction(0);

    auto& f = body.AddComponent<PlayerInstance>();
    fighter = &f;
    AddFighterComponents(f, visual.GetTransform());
    AddLocalControllers(f, rb, feet.GetTransform());
    UseAuthoredContent(f, *pool);
    // The controllers used from here on have to be there already, so this wiring must follow the
    // two Add calls above.
    f._networkPlayer->view.Set(&view);
    f._controller->bindings = &content.keyBindings;
    // The ground check sees just the floor's layer, so the fighter's own collider can't count as
    // ground while it stays on another layer.
    f._controllerJump->groundRaycast.raycastLayer = engine::LayerBit(kGroundLayer);
    f._controllerJump->jumpAnimation = content.fighter.jumpPrefix;
    f._controllerCombat->meleeData = content.fighter.comboSteps;
    f._controllerCombat->layer = engine::LayerBit(kTargetLayer);
    f._controllerTechniques = &techniques;
    // The recorders are members of the fixture and the fighter holds on to them, so a copied or
    // moved fixture would leave it talking to the old one. The same arena object stands in for
    // camera, rules and room.
    f.arena.hud.Set(&hud);
    f.arena.camera.Set(&arena);
    f.arena.rules.Set(&arena);
    f.arena.room.Set(&arena);

    const RaceProperty& human = *content.customDatabase.GetRace(Race::Human);
    // The starting numbers are set directly and not through an announcement, so the HUD has no
    // look recorded when a test begins.
    f.attributes->ConfigureCustomCharacter(human, Race::Human, Transformation::Good);
    f.attributes->ConfigureAttribute(
        *human.GetTransformationProperty(Transformation::Good)->GetMultipler(0));
    f._transformationController->Configure({0}, 0);
    Frames(2);
}

// The body gets no rigidbody, feet or local controllers. It stands at x 4, so a second call puts
// another fighter on the same spot.
BasePlayerInstance& FighterFixture::RemoteFighter() {
    engine::GameObject& body = world.CreateObject("remote");
    body.GetTransform().SetPosition({4, 0.5f, 0});
    engine::GameObject& visual = world.CreateObject("visual", &body.GetTransform());
    auto& f = body.AddComponent<BasePlayerInstance>();
    AddFighterComponents(f, visual.GetTransform());
    UseAuthoredContent(f, *pool);
    engine::GameObject& hitBox = world.CreateObject("damage collider", &body.GetTransform());
    AddOpponentDriver(f, hitBox.AddComponent<engine::BoxCollider2D>());
    return f;
}

void FighterFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        world.Frame(kStep);
    }
}

void FighterFixture::PlaceTarget(float distance) {
    engine::GameObject& target = world.CreateObject("target");
    target.SetLayer(kTargetLayer);
    // The wall is 1 wide, so its centre lies half a unit beyond its near side. A distance of 2
    // from a fighter at x 0 gives a centre of 2.5 and a near side at 2. The distance runs from the
    // fighter's centre, towards positive x.
    float x = fighter->GetTransform().Position().x + distance + 0.5f;
    target.GetTransform().SetPosition({x, 0.5f, 0});
    target.AddComponent<engine::BoxCollider2D>().SetSize({1, 2});
}

}  // namespace fighter_test
