/*
 * Sets up a gadget created by the server and handles its pickup. Creation announces it in the
 * room's event log and gives it the sprite of its id; a pickup tells the server, applies the
 * effect to the taker and destroys the local copy. The id kept at creation selects the effect at
 * pickup.
 */
#include "client/network/gadget_config.h"

#include <spdlog/spdlog.h>

#include "client/fighter/gadget_effects.h"
#include "client/network/network_view.h"
#include "client/network/room.h"
#include "client/records/others.h"
#include "client/techniques/object_tags.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

void GadgetConfig::Instantiate(const protocol::GadgetData& data) {
    Room* room = Room::instance.Get();
    if (!room) return;
    room->UpdateLogGadgetSpawned();
    getID = data.gadgetId;
    if (!gadGetRenderer || !others) return;
    const std::string& name = others->GetGadgetSprite(getID);
    if (name.empty()) {
        spdlog::warn("gadget {} has no picture", getID);
        return;
    }
    if (auto sprite = engine::SpriteLibrary::Of(GetWorld()).Find(name)) {
        gadGetRenderer->SetSprite(std::move(sprite));
    } else {
        spdlog::warn("gadget {}: no sprite named '{}'", getID, name);
    }
}

void GadgetConfig::GetGadget(PlayerInstance& taker) {
    // Touched again before the copy goes at the end of the frame.
    if (GetGameObject().Layer() == PhysicsLayers::kTakenGadget) return;
    // Marked before the send and the effect, so that a repeated call returns above instead of
    // applying the gadget twice.
    GetGameObject().SetLayer(PhysicsLayers::kTakenGadget);
    if (auto* view = GetGameObject().GetComponent<NetworkView>()) {
        view->Send(protocol::to_server::PegarGadget{});
    }
    SetGadget(taker, getID);
    // The other clients' copies are the server's to remove.
    GetWorld().Destroy(GetGameObject());
}
