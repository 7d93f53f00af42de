/*
 * Builds the object trees for the two kinds of fighter, the one controlled on this client and the
 * ones moved by what their owners stream. Each template function returns a builder that the world
 * runs to make one fighter. Both builders start with BuildBody, add the common components and then
 * call Dress, which relies on those components. The local one goes on to set up its controllers,
 * feet and probes, while the remote one gets a kinematic body and a hit box. Sizes and offsets
 * come from the content set, or from defaults when there is none.
 */
#include "client/arena/fighter_templates.h"

#include <string>

#include "client/appearance/controller_renderer.h"
#include "client/appearance/customize_character.h"
#include "client/arena/arena_layers.h"
#include "client/arena/on_instantiate.h"
#include "client/content/content_set.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_combat.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_jump.h"
#include "client/fighter/controller_rigidbody.h"
#include "client/fighter/fighter_assembly.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace {

constexpr const char* kBarFrame = "ui/bar/frame";
constexpr const char* kBarFill = "ui/bar/health";
// Over the fighters, under the labels.
constexpr int kLifeBarOrder = 30;

// The scale is uniform, so the wanted width decides the height as well: a sprite 2 units wide that
// should be 1 wide is scaled by 0.5 on both axes. A sprite the library does not have leaves the
// object without a renderer and with its scale untouched.
void AddBarSprite(engine::GameObject& object, const char* name, float width, int order) {
    std::shared_ptr<engine::Sprite> sprite =
        engine::SpriteLibrary::Of(object.GetWorld()).Find(name);
    if (!sprite) return;
    float scale = width / sprite->WorldWidth();
    object.GetTransform().SetLocalScale({scale, scale, 1});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(order);
}

// The bar over the head: a frame, and the fill hung from its left end so that scaling its
// holder by the life shortens it towards the left.
engine::Transform& BuildLifeBar(engine::World& world, engine::Transform& fighter,
                                const FighterBodySettings& body) {
    engine::GameObject& bar = world.CreateObject("Life Bar", &fighter);
    bar.GetTransform().SetLocalPosition({body.lifeBarOffset.x, body.lifeBarOffset.y, 0});
    engine::GameObject& frame = world.CreateObject("Frame", &bar.GetTransform());
    // Five percent wider than the fill and one sorting order below it, so the frame shows past the
    // fill's ends instead of covering it.
    AddBarSprite(frame, kBarFrame, body.lifeBarWidth * 1.05f, kLifeBarOrder);
    engine::GameObject& life = world.CreateObject("Life", &bar.GetTransform());
    // The holder sits on the bar's left end and the fill is shifted back by the same half width.
    // With a width of 2, -1 + 1 centres the fill on the bar at full life. At a holder scale of 0.5
    // the fill's centre lies at -0.5 and it spans -1 to 0, so the left end stays put.
    life.GetTransform().SetLocalPosition({-body.lifeBarWidth / 2, 0, 0});
    engine::GameObject& fill = world.CreateObject("Fill", &life.GetTransform());
    fill.GetTransform().SetLocalPosition({body.lifeBarWidth / 2, 0, 0});
    AddBarSprite(fill, kBarFill, body.lifeBarWidth, kLifeBarOrder + 1);
    // The holder is returned rather than the bar, since scaling the bar would shrink the frame
    // along with the fill.
    return life.GetTransform();
}

// The parts of a fresh fighter that the builders go on to fill. It holds references only, so it
// must not be used after the objects are destroyed.
struct Body {
    engine::GameObject& root;
    engine::Transform& visual;
    engine::Rigidbody2D& rigidbody;
};

// Makes what both kinds share. The root carries the layer, tag, rigidbody and collider, and a
// child is kept apart for what is seen, so turning or scaling that child leaves the collider as it
// is.
Body BuildBody(engine::World& world, const FighterBodySettings& settings, const char* name,
               int layer, std::string_view tag) {
    engine::GameObject& root = world.CreateObject(name);
    root.SetLayer(layer);
    root.SetTag(std::string(tag));
    auto& rigidbody = root.AddComponent<engine::Rigidbody2D>();
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.SetSize(settings.size);
    // Without friction the floor does not slow the walk below the fighter's speed.
    collider.SetFriction(0);
    engine::GameObject& visual = world.CreateObject("Visual", &root.GetTransform());
    return {root, visual.GetTransform(), rigidbody};
}

// The arena's records and its side, common to both kinds.
void Dress(BasePlayerInstance& fighter, const FighterTemplateParts& parts,
           const FighterBodySettings& body) {
    // Customize(), the health controller and the other parts used here are dereferenced unchecked,
    // so AddFighterComponents has to run before Dress.
    fighter.Customize()->pool = parts.pool;
    fighter._health->lifeTransform =
        &BuildLifeBar(fighter.GetWorld(), fighter.GetTransform(), body);
    auto& creation = fighter.GetGameObject().AddComponent<OnInstantiate>();
    creation._instance = &fighter;
    creation.controls = parts.controls;
    // The addresses handed over lie inside the content set, so it has to stay alive and in place
    // for as long as the fighter uses them.
    if (const content::ContentSet* content = parts.content) {
        fighter.configuration->UseDatabase(&content->customDatabase);
        fighter.attributes->UseDatabases(&content->customDatabase, nullptr);
        fighter.Customize()->UseDatabase(&content->customDatabase);
        fighter.Renderer()->UseTables(&content->others);
    }
}

const FighterBodySettings& BodySettings(const FighterTemplateParts& parts) {
    // Static because the function returns a reference, and a plain local would be gone by the time
    // the caller read it.
    static const FighterBodySettings kAuthoredDefault;
    return parts.content ? parts.content->arena.fighterBody : kAuthoredDefault;
}

}  // namespace

engine::TemplateBuilder LocalFighterTemplate(const FighterTemplateParts& parts) {
    // The parts are captured by value, since the builder is returned and may run after the
    // caller's reference has ended. The content pointer among them is copied only as a pointer, so
    // the content itself must still exist when the builder runs.
    return [parts](engine::World& world) -> engine::GameObject& {
        const FighterBodySettings& settings = BodySettings(parts);
        Body body = BuildBody(world, settings, "Local Fighter", PhysicsLayers::kLocalFighter,
                              ObjectTags::kPlayer);
        body.rigidbody.SetGravityScale(ControllerRigidbody::kGroundGravity);
        engine::GameObject& feet = world.CreateObject("Feet", &body.root.GetTransform());
        feet.GetTransform().SetLocalPosition({settings.feet.x, settings.feet.y, 0});

        auto& fighter = body.root.AddComponent<PlayerInstance>();
        AddFighterComponents(fighter, body.visual);
        // The lines below go through _controller, _controllerJump and _controllerCombat without a
        // check, so the controllers must be in place by then.
        AddLocalControllers(fighter, body.rigidbody, feet.GetTransform());
        Dress(fighter, parts, settings);
        fighter.arena = parts.arena;
        fighter._controller->bindings = parts.bindings;
        GroundRaycast& probe = fighter._controllerJump->groundRaycast;
        probe.raycastLayer = engine::LayerBit(PhysicsLayers::kGround);
        probe.raycastRadius = settings.groundProbeRadius;
        // This mask holds just the layer that RemoteFighterTemplate puts on its root. The hit box
        // child there is on kHitBox and so falls outside it.
        fighter._controllerCombat->layer = engine::LayerBit(PhysicsLayers::kRemoteFighter);
        if (const content::ContentSet* content = parts.content) {
            fighter._controllerJump->jumpAnimation = content->fighter.jumpPrefix;
            fighter._controllerCombat->meleeData = content->fighter.comboSteps;
        }
        return body.root;
    };
}

engine::TemplateBuilder RemoteFighterTemplate(const FighterTemplateParts& parts) {
    return [parts](engine::World& world) -> engine::GameObject& {
        const FighterBodySettings& settings = BodySettings(parts);
        Body body = BuildBody(world, settings, "Remote Fighter", PhysicsLayers::kRemoteFighter,
                              ObjectTags::kProxy);
        // Moved by what its owner streams, never pushed.
        body.rigidbody.SetBodyType(engine::BodyType::Kinematic);

        auto& fighter = body.root.AddComponent<BasePlayerInstance>();
        AddFighterComponents(fighter, body.visual);
        Dress(fighter, parts, settings);
        // Hung from the visual and not from the root, so the box follows any turn, shift or scale
        // of the picture.
        engine::GameObject& hitBox = world.CreateObject("Hit Box", &body.visual);
        hitBox.SetLayer(PhysicsLayers::kHitBox);
        hitBox.GetTransform().SetLocalPosition(
            {settings.hitBoxOffset.x, settings.hitBoxOffset.y, 0});
        auto& box = hitBox.AddComponent<engine::BoxCollider2D>();
        box.SetSize(settings.hitBoxSize);
        AddOpponentDriver(fighter, box);
        return body.root;
    };
}

PlayerInstance& InstantiateLocalFighter(engine::World& world, const FighterTemplateParts& parts,
                                        engine::Vec3 position) {
    engine::GameObject& object = world.Instantiate(LocalFighterTemplate(parts), position);
    // The builder puts a PlayerInstance on the root it returns, which is why the result can be
    // dereferenced unchecked. Taking that component out of the template would make this a null
    // dereference.
    return *object.GetComponent<PlayerInstance>();
}

BasePlayerInstance& InstantiateRemoteFighter(engine::World& world,
                                             const FighterTemplateParts& parts,
                                             engine::Vec3 position) {
    engine::GameObject& object = world.Instantiate(RemoteFighterTemplate(parts), position);
    return *object.GetComponent<BasePlayerInstance>();
}
