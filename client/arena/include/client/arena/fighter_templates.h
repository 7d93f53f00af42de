// The two fighter templates the arena spawns: the local player's own fighter, driven by its
// controllers, and every other player's copy, driven by what its owner streams and sends.
#pragma once

#include <string_view>

#include "client/arena/on_instantiate.h"
#include "client/fighter/arena_link.h"
#include "client/techniques/object_tags.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace content {
struct ContentSet;
}
class AnimatorPooling;
class BasePlayerInstance;
class KeyBindings;
class PlayerInstance;

// What the arena gives every fighter it builds. Copied into the templates.
struct FighterTemplateParts {
    // The authored records; the service hub's are used when none is given.
    const content::ContentSet* content = nullptr;
    // The local player's keyboard and pad map; none reads no keys.
    const KeyBindings* bindings = nullptr;
    PlayerControls controls = PlayerControls::OnScreen;
    engine::Handle<AnimatorPooling> pool;
    // The local fighter's side of the arena.
    ArenaLink arena;
};

// The local fighter, a dynamic body tagged "Player" on PhysicsLayers::kLocalFighter.
engine::TemplateBuilder LocalFighterTemplate(const FighterTemplateParts& parts);
// Another player's copy, a kinematic body tagged "Proxy" on PhysicsLayers::kRemoteFighter, with
// its melee hit box on PhysicsLayers::kHitBox.
engine::TemplateBuilder RemoteFighterTemplate(const FighterTemplateParts& parts);

PlayerInstance& InstantiateLocalFighter(engine::World& world, const FighterTemplateParts& parts,
                                        engine::Vec3 position);
BasePlayerInstance& InstantiateRemoteFighter(engine::World& world,
                                             const FighterTemplateParts& parts,
                                             engine::Vec3 position);
