// The fighter's network view: the procedures the local fighter sends about itself, and
// those that arrive for any copy of the fighter. Sending goes through IFighterView, which
// the match implements over the network and the training mode with a local stand-in.
#pragma once

#include "client/fighter/arena_link.h"
#include "engine/component.h"

class BasePlayerInstance;
class PlayerInstance;
class OpponentController;

// One fighter's outgoing procedures, by their arguments in order.
class IFighterView {
public:
    virtual ~IFighterView() = default;
    virtual bool IsConnected() const = 0;
    // "ExternalEnergy"
    virtual void SendExternalEnergy(float amount) = 0;
    // "NetworkSpecial": the energy before the cost, the technique's list position.
    virtual void SendNetworkSpecial(float energy, int techniquePosition) = 0;
    // "Flip"
    virtual void SendFlip(int direction) = 0;
    // "UpdateTransformation": true asks for the next level, false for the previous.
    virtual void SendUpdateTransformation(bool next) = 0;
};

class RPCS : public engine::Component {
public:
    // Sent by the local fighter's controllers.
    void OnExternalEnergy(float amount);
    void NetworkSpecial(float energy, int techniquePosition);
    // Sent only while connected.
    void OnFlip(int direction);
    void RequestTransformation(bool next);

    // Arriving procedures.
    // "Energy": the owner's energy, as the server holds it.
    void Energy(float value);
    // "OnNetworkSpecial": a remote copy reproduces that technique.
    void OnNetworkSpecial(int techniquePosition);
    // "OnFlipNetwork"
    void OnFlipNetwork(int direction);
    // "OnRequestTransformation": a confirmed step, on every copy.
    void OnRequestTransformation(bool next);

    BasePlayerInstance* _instance = nullptr;
    // Set on the local player's own fighter only.
    PlayerInstance* _playerInstance = nullptr;
    // Set on other players' fighters only.
    OpponentController* _opponentController = nullptr;
    ArenaHook<IFighterView> view;
};
