// The hub's creation and start-up order. It stands beside StaticComponents on the hub's
// object, after it, because it calls managers of every subsystem.
//
// Creation: the profile loads the selected character and what depends on it.
// Start: the installation key is read or drawn, the frame rate is set to 60 with
// vertical synchronisation off (then the player's settings apply, which may change the
// cap), then currencies, missions, experience and inventory load, and the customization
// manager when the hub's `Customize` is set.
#pragma once

#include "engine/component.h"

class HubStartup : public engine::Component {
public:
    static constexpr const char* kKey = "key";
    // The installation key is drawn from [kKeyMin, kKeyMax].
    static constexpr int kKeyMin = 100000000;
    static constexpr int kKeyMax = 999999999;

protected:
    void Awake() override;
    void Start() override;
};
