// What a fighter asks of the arena around it: the HUD's bars and portrait, the camera, the
// arena's rules, the spawn window and the room's procedures. Those live in layers above the
// fighter; the arena implements these interfaces and hands them to every fighter it builds.
// A fighter that has none (a test, an arena without a HUD yet) skips the call.
#pragma once

#include "client/records/match_rules.h"
#include "client/records/race_enums.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Transform;
}
class CustomizeCharacter;

// A pointer to an implementation of I that reads empty once the component implementing it
// (when it is one) has been destroyed.
template <class I>
class ArenaHook {
public:
    void Set(I* target) {
        target_ = target;
        auto* component = dynamic_cast<engine::Component*>(target);
        owner_ = component ? component->GetHandle() : engine::Handle<engine::Component>();
        ownedByComponent_ = component != nullptr;
    }
    I* Get() const {
        if (ownedByComponent_ && !owner_) return nullptr;
        return target_;
    }

private:
    I* target_ = nullptr;
    engine::Handle<engine::Component> owner_;
    bool ownedByComponent_ = false;
};

// The in-match bars and buttons (MatchConfigurationUI) and the portrait (GameplayHUD).
class IMatchHud {
public:
    virtual ~IMatchHud() = default;
    virtual void SetEnergy(float value) = 0;
    virtual void SetSoulPoints(float value) = 0;
    virtual void SetHeath(float value) = 0;
    virtual void ConfigureTransformationButton(Alternative offer) = 0;
    // GameplayHUD.Init with the rig's level record, then Configure with its elements.
    virtual void ShowLook(const CustomizeCharacter& rig, int level, Race race,
                          Transformation line) = 0;
};

// PlayerCamera and its CameraEffects.
class IArenaCamera {
public:
    virtual ~IArenaCamera() = default;
    virtual void OwnerIt(engine::Transform& fighter) = 0;
    virtual void GoodByeCamera() = 0;
    // The defeat zoom from the default size to the defeat size.
    virtual void OnDeathEffect() = 0;
};

// The arena's set-up options and its game HUD (ArenaConfig).
class IArenaRules {
public:
    virtual ~IArenaRules() = default;
    virtual bool ReverseTransformation() const = 0;
    virtual bool IgnoreAttributes() const = 0;
    virtual void ShowGameHud(bool show) = 0;
};

class ISpawnListener {
public:
    virtual ~ISpawnListener() = default;
    virtual void OnPlayerSpawned() = 0;
};

// The arena room's procedures a fighter sends.
class IRoomProcedures {
public:
    virtual ~IRoomProcedures() = default;
    // "Death" with the defeater's network id.
    virtual void Death(int opponentId) = 0;
};

struct ArenaLink {
    ArenaHook<IMatchHud> hud;
    ArenaHook<IArenaCamera> camera;
    ArenaHook<IArenaRules> rules;
    ArenaHook<ISpawnListener> spawn;
    ArenaHook<IRoomProcedures> room;
};
