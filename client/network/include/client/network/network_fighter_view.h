// A fighter's procedures over its network view: what the owner's controllers send (RPCS calls
// it as IFighterView), and the arriving fighter procedures handed to RPCS.
#pragma once

#include "client/fighter/rpcs.h"
#include "engine/component.h"

class NetworkView;

class NetworkFighterView : public engine::Component, public IFighterView {
public:
    bool IsConnected() const override;
    void SendExternalEnergy(float amount) override;
    void SendNetworkSpecial(float energy, int techniquePosition) override;
    void SendFlip(int direction) override;
    void SendUpdateTransformation(bool next) override;

    RPCS* rpcs = nullptr;

private:
    NetworkView* View() const;
};
