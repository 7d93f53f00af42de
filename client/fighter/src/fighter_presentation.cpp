/*
 * Gives the controllers one way to drive animation, aura, effects, sound and update registration.
 * Each function looks up its target first and does nothing, or returns an empty string, when it is
 * absent, so callers need no checks of their own. Sounds and combat effects go through shared
 * instances, the rest through the fighter.
 */
#include "fighter_presentation.h"

#include "client/appearance/controller_animation.h"
#include "client/appearance/customize_character.h"
#include "client/fighter/player_instance.h"
#include "client/frame/controller_update.h"
#include "client/frame/static_components.h"
#include "client/techniques/effect_pooling.h"
#include "client/ui/sound_manager.h"

namespace fighter {

namespace {

// Has static lifetime so that LastAnimation can return a reference to it; a local string would
// dangle.
const std::string kNoAnimation;

}  // namespace

void PlayAnimation(BasePlayerInstance& fighter, const std::string& trigger) {
    if (ControllerAnimation* animation = fighter.Animation()) animation->UpdateAnimation(trigger);
}

void ReplayAnimation(BasePlayerInstance& fighter) {
    ControllerAnimation* animation = fighter.Animation();
    if (!animation || animation->LastAnimation().empty()) return;
    // A copy, since UpdateAnimation may overwrite the stored string while still reading its
    // argument.
    std::string last = animation->LastAnimation();
    animation->UpdateAnimation(last);
}

const std::string& LastAnimation(BasePlayerInstance& fighter) {
    ControllerAnimation* animation = fighter.Animation();
    return animation ? animation->LastAnimation() : kNoAnimation;
}

void ShowAura(BasePlayerInstance& fighter, bool visible) {
    if (CustomizeCharacter* rig = fighter.Customize()) rig->EnableAura(visible);
}

void ShowCombatEffect(BasePlayerInstance& /*fighter*/, engine::Vec2 point) {
    if (EffectPooling* effects = EffectPooling::instance.Get()) {
        effects->RequestRandomEffect(EffectType::Combat, point, 1);
    }
}

void PlaySound(SoundEffect effect) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub) return;
    // The enum value is the number passed on, so Transform asks for sound 9 and renumbering the
    // enum changes what is played.
    if (SoundManager* sound = hub->soundManager.Get()) sound->PlaySound(static_cast<int>(effect));
}

void Register(PlayerInstance& fighter, IEasyUpdate& controller) {
    if (ControllerUpdate* dispatcher = fighter.ControllerUpdate()) {
        // Hands over the controller's address, so the controller must stay alive until it is
        // deregistered.
        dispatcher->InsertUpdate(&controller);
    }
}

void Deregister(PlayerInstance& fighter, IEasyUpdate& controller) {
    if (ControllerUpdate* dispatcher = fighter.ControllerUpdate()) {
        dispatcher->RemoveUpdate(&controller);
    }
}

}  // namespace fighter
