/*
 * Builds the objects that the pools create when they have no idle one. Each builder adds the parts
 * to a new game object and then joins them by pointers, which the launch, flight and contact code
 * follow. The two technique shapes share one helper for their common parts; they differ in their
 * art and in which object carries the contact and moves.
 */
#include "client/techniques/technique_templates.h"

#include "client/techniques/basic_special_art.h"
#include "client/techniques/complex_special_art.h"
#include "client/techniques/effect_configuration.h"
#include "client/techniques/effect_configuration_ui.h"
#include "client/techniques/technique_collider.h"
#include "client/techniques/technique_component.h"
#include "client/techniques/technique_configuration.h"
#include "client/techniques/technique_movement.h"
#include "engine/animator.h"
#include "engine/circle_collider.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"

namespace {

// The parts every technique object has. The contact part needs a body of its own: two
// colliders fixed in place never meet, and the level geometry is fixed.
TechniqueConfiguration& AddTechniqueParts(engine::GameObject& object, engine::GameObject& head,
                                          BaseSpecialArt& art, engine::Transform& travelling) {
    // `object` carries the launch logic, `head` the contact part, and `travelling` is what the
    // flight moves. For a ball all three are one object.
    auto& handle = object.AddComponent<TechniqueComponent>();
    auto& configuration = object.AddComponent<TechniqueConfiguration>();
    auto& movement = object.AddComponent<TechniqueMovement>();
    // A kinematic body is not moved by forces, so the flight code alone sets its path.
    head.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::BodyType::Kinematic);
    auto& collider = head.AddComponent<engine::CircleCollider2D>();
    // A trigger reports overlaps to OnTriggerEnter without pushing the other body away.
    collider.SetMode(engine::ColliderMode::Trigger);
    auto& contact = head.AddComponent<TechniqueCollider>();

    // The pool checks only the handle's three pointers at creation. Any other link left out here
    // would first show during a launch or a contact.
    handle.art = &art;
    handle.movement = &movement;
    handle.configuration = &configuration;
    configuration._components = &handle;
    configuration._techniqueCollider = &contact;
    configuration.specialObject = &object;
    configuration.specialHeadTransform = &head.GetTransform();
    configuration.baseCollider = &collider;
    contact.objectTransform = &head.GetTransform();
    contact.techniqueConfiguration = &configuration;
    movement.objectTransform = &travelling;
    return configuration;
}

}  // namespace

engine::GameObject& BuildEnergyBallObject(engine::World& world) {
    engine::GameObject& object = world.CreateObject("EnergyBall");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    auto& animator = object.AddComponent<engine::Animator>();
    auto& art = object.AddComponent<BasicSpecialArt>();
    art.baseRenderer = &renderer;
    art.animator = &animator;
    // The ball is its own head, so the collider, tags and layer sit on the object that shows the
    // sprite, and all of it moves.
    AddTechniqueParts(object, object, art, object.GetTransform());
    return object;
}

engine::GameObject& BuildBlastObject(engine::World& world) {
    engine::GameObject& object = world.CreateObject("Blast");
    // The head is a child, so the mirrored x scale of its parent also turns the path it travels.
    engine::GameObject& head = world.CreateObject("Head", &object.GetTransform());
    auto& base = object.AddComponent<engine::SpriteRenderer>();
    auto& headRenderer = head.AddComponent<engine::SpriteRenderer>();
    auto& trail = head.AddComponent<engine::TrailRenderer>();
    auto& art = object.AddComponent<ComplexSpecialArt>();
    art.baseRenderer = &base;
    art.headSpriteRenderer = &headRenderer;
    art.trailRenderer = &trail;
    // Only the head is given as the travelling part; the base sprite stays where the blast was
    // launched.
    TechniqueConfiguration& configuration =
        AddTechniqueParts(object, head, art, head.GetTransform());
    // Possible only now, as the helper creates the component. The art reaches the head's transform
    // through it.
    art._components = &configuration.Components();
    return object;
}

engine::GameObject& BuildEffectObject(engine::World& world) {
    engine::GameObject& object = world.CreateObject("Effect");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // Set once here, because configuring an effect does not change the order.
    renderer.SetSortingOrder(kEffectSortingOrder);
    auto& animator = object.AddComponent<engine::Animator>();
    auto& ui = object.AddComponent<EffectConfigurationUI>();
    ui.spriteRenderer = &renderer;
    ui.animator = &animator;
    object.AddComponent<EffectConfiguration>()._ui = &ui;
    return object;
}

// The entries are builder functions, so listing them creates no object. Their order matters:
// swapped, they would pass the pool's count check, yet a ball request would build a blast.
std::vector<SpecialObjectData> TechniqueTemplates() {
    return {{TechniqueType::EnergyBall, BuildEnergyBallObject},
            {TechniqueType::Blast, BuildBlastObject}};
}
