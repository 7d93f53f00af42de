// One fighter in the arena, the player's own or another player's: the components common to
// both kinds, set on the fighter's template.
#pragma once

#include "client/fighter/arena_link.h"
#include "engine/component.h"
#include "engine/handle.h"

class PlayerConfiguration;
class ControllerAttributes;
class ControllerTransformation;
class RPCS;
class ControllerAnimation;
class ControllerRenderer;
class ControllerTransform;
class ControllerHealth;
class CustomizeCharacter;
class PlayerInstance;

class BasePlayerInstance : public engine::Component {
public:
    PlayerConfiguration* Configuration() const { return configuration; }
    ControllerAttributes* Attributes() const { return attributes; }
    ControllerTransformation* TransformationController() const { return _transformationController; }
    RPCS* NetworkPlayer() const { return _networkPlayer; }
    ControllerAnimation* Animation() const { return _animation; }
    ControllerRenderer* Renderer() const { return _renderer; }
    // The state stream's component, until the defeat sequence destroys it.
    engine::Component* NetworkSync() const { return _networkSync.Get(); }
    ::ControllerTransform* ControllerTransform() const { return _controllerTransform; }
    ControllerHealth* Health() const { return _health; }
    bool IsNetworkClient() const { return isNetworkClient; }
    int NetworkID() const { return networkId; }
    void NetworkID(int id) { networkId = id; }
    CustomizeCharacter* Customize() const { return _customize; }
    // The local fighter's own state; none on other players' fighters.
    virtual PlayerInstance* Local() { return nullptr; }

    PlayerConfiguration* configuration = nullptr;
    ControllerAttributes* attributes = nullptr;
    ControllerTransformation* _transformationController = nullptr;
    RPCS* _networkPlayer = nullptr;
    ControllerAnimation* _animation = nullptr;
    ControllerRenderer* _renderer = nullptr;
    engine::Handle<engine::Component> _networkSync;
    ::ControllerTransform* _controllerTransform = nullptr;
    ControllerHealth* _health = nullptr;
    bool isNetworkClient = false;
    int networkId = 0;
    CustomizeCharacter* _customize = nullptr;
    // The arena's side, handed over by whoever builds the fighter.
    ArenaLink arena;
};
