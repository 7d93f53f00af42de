// A gadget the server put in the arena: its picture, and the pick-up by the local fighter,
// which applies the effect at once, tells the server and removes this client's copy.
#pragma once

#include <cstdint>

#include "client/fighter/controller_collider.h"
#include "engine/component.h"
#include "protocol/object_data.h"

namespace engine {
class SpriteRenderer;
}
class Others;

class GadgetConfig : public engine::Component, public IGadgetPickup {
public:
    // Shows the gadget and logs its arrival; before the room object exists nothing happens and
    // the id stays 0.
    void Instantiate(const protocol::GadgetData& data);
    void GetGadget(PlayerInstance& taker) override;

    engine::SpriteRenderer* gadGetRenderer = nullptr;
    std::int32_t getID = 0;
    // The pictures by gadget id.
    const Others* others = nullptr;
};
