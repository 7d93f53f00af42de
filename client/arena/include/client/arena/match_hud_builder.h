// Builds the match HUD from its authored layout and registers its parts on the arena's hub.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace content {
struct ContentSet;
}
class ArenaComponents;
class HUD;

// The HUD's canvas with the name, the portrait, the bars and the item pair, and the fighter's
// on-screen controls (BuildOnScreenControls) taken under the HUD's object, so showing or
// hiding the HUD shows or hides them too; the transformation and technique pictures go on
// the controls the layout names. The hub gets hud, MatchUI, GameplayHUD, hudItem and
// GameplayInventory.
HUD& BuildMatchHud(engine::World& world, ArenaComponents& hub, const content::ContentSet& content,
                   engine::GameObject& onScreenControls);
