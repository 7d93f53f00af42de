/*
 * Builds the game objects behind networked views in the arena: room, chat, gadget and fighter.
 * InstallMatchViews registers one creator per kind of object data with the client's ViewRegistry.
 * A creator makes the object, wires its components and, except for chat, passes the data on
 * through Instantiate. The creators refer to the world, so a component placed in that world
 * removes them from the client when it is destroyed.
 */
#include "client/arena/match_views.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "client/arena/on_instantiate.h"
#include "client/content/content_set.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/frame/static_components.h"
#include "client/network/chat_server.h"
#include "client/network/gadget_config.h"
#include "client/network/network_client.h"
#include "client/network/network_fighter_view.h"
#include "client/network/network_sync.h"
#include "client/network/room.h"
#include "client/network/view_registry.h"
#include "client/records/map_list.h"
#include "client/techniques/object_tags.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "protocol/object_data.h"

namespace {

// The handlers are the arena's: they go with the scene that installed them.
class MatchViewsLifetime : public engine::Component {
public:
    engine::Handle<NetworkClient> client;

protected:
    void OnDestroy() override {
        // The client can outlive the scene, and creators left in place would then build into a
        // world that is gone. If the client went first, there is nothing to clear.
        if (NetworkClient* owner = client.Get()) owner->Views().ClearCreators();
    }
};

const RoomTemplateSettings& RoomSettings(const MatchViewParts& parts) {
    // Static, so the returned reference stays valid after the call when there is no content.
    static const RoomTemplateSettings kAuthoredDefault;
    return parts.local.content ? parts.local.content->arena.room : kAuthoredDefault;
}

// The same point on every client for the same view or player.
engine::Vec3 SpawnPoint(const MatchViewParts& parts, int seed) {
    if (parts.spawnPoints.empty()) return {};
    const auto count = static_cast<int>(parts.spawnPoints.size());
    // In C++ the result of % takes the sign of its left side, so a negative seed needs the extra
    // steps: with 4 points, seed -1 gives -1, then 3, then 3; seed 6 gives 2, then 6, then 2.
    return parts.spawnPoints[static_cast<size_t>(((seed % count) + count) % count)];
}

engine::GameObject* BuildRoom(engine::World& world, const MatchViewParts& parts,
                              const protocol::RoomObjectData& data) {
    engine::GameObject& object = world.CreateObject("Room");
    auto& room = object.AddComponent<Room>();
    const RoomTemplateSettings& settings = RoomSettings(parts);
    room.yellowHex = settings.yellowHex;
    room.purpleHex = settings.purpleHex;
    room.defeatedHex = settings.defeatedHex;
    room.events = parts.room;
    object.AddComponent<OnInstantiateRoom>().Instantiate(data);
    return &object;
}

engine::GameObject* BuildGadget(engine::World& world, const MatchViewParts& parts,
                                const ViewCreation& view, const protocol::GadgetData& data) {
    const RoomTemplateSettings& settings = RoomSettings(parts);
    engine::GameObject& object = world.CreateObject("Gadget");
    object.GetTransform().SetPosition(SpawnPoint(parts, static_cast<int>(view.view)));
    object.Tags().Add(ObjectTags::kGadget);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(settings.gadgetSize);
    box.SetMode(engine::ColliderMode::Trigger);
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.SetSortingOrder(settings.gadgetSortingOrder);
    auto& gadget = object.AddComponent<GadgetConfig>();
    gadget.gadGetRenderer = &picture;
    if (parts.local.content) gadget.others = &parts.local.content->others;
    // The object is tied to its view before the data is applied, as in BuildFighter. Instantiate
    // stays last, once the renderer and content are set.
    view.Attach(object);
    gadget.Instantiate(data);
    return &object;
}

engine::GameObject* BuildFighter(engine::World& world, const MatchViewParts& parts,
                                 const ViewCreation& view, const protocol::FighterData& data) {
    // The seed is the player's network id, not the view's, so a player's next fighter starts at
    // the same point. Two players share a point when their ids differ by a multiple of the point
    // count.
    const engine::Vec3 at = SpawnPoint(parts, data.networkId);
    BasePlayerInstance& fighter = view.mine ? InstantiateLocalFighter(world, parts.local, at)
                                            : InstantiateRemoteFighter(world, parts.remote, at);
    engine::GameObject& object = fighter.GetGameObject();
    view.Attach(object);
    auto& sync = object.AddComponent<NetworkSync>();
    sync._instance = &fighter;
    sync._opponent = object.GetComponent<OpponentController>();
    sync.dispatcher = parts.dispatcher;
    // Sync and fighter refer to each other, as do the sender and NetworkPlayer below. These links
    // are made before Instantiate configures the fighter.
    fighter._networkSync = engine::HandleOf(sync);
    auto& sender = object.AddComponent<NetworkFighterView>();
    sender.rpcs = fighter.NetworkPlayer();
    fighter.NetworkPlayer()->view.Set(&sender);
    // Only the fighter this client owns is given the room, taken from Room::instance as it is at
    // this moment.
    if (view.mine) fighter.arena.room.Set(Room::instance.Get());
    object.GetComponent<OnInstantiate>()->Instantiate(data);
    return &object;
}

}  // namespace

std::vector<engine::Vec3> MapSpawnPoints(const content::ContentSet& content, const Map& map) {
    std::vector<engine::Vec3> points;
    if (const MapScenery* scenery = content.arena.FindScenery(map.mapObject)) {
        for (engine::Vec2 point : scenery->spawnPoints) {
            // Scenery points are offsets from where the map is placed: a map at (10, 2, 0) and a
            // point (-3, 1) give (7, 3, 0). A map without scenery gives an empty list, for which
            // SpawnPoint returns a default position.
            points.push_back({map.instantiateMapPos.x + point.x, map.instantiateMapPos.y + point.y,
                              map.instantiateMapPos.z});
        }
    }
    return points;
}

void InstallMatchViews(engine::World& world, NetworkClient& client, MatchViewParts parts) {
    ViewRegistry& views = client.Views();
    // One read-only copy serves the creators that need it and lives until the last of them is
    // dropped.
    auto shared = std::make_shared<const MatchViewParts>(std::move(parts));
    views.OnCreate<protocol::RoomObjectData>(
        [&world, shared](const ViewCreation&, const protocol::RoomObjectData& data) {
            return BuildRoom(world, *shared, data);
        });
    views.OnCreate<protocol::ChatObjectData>(
        [&world](const ViewCreation&, const protocol::ChatObjectData&) {
            engine::GameObject& object = world.CreateObject("Chat");
            object.AddComponent<ChatServer>();
            return &object;
        });
    views.OnCreate<protocol::GadgetData>(
        [&world, shared](const ViewCreation& view, const protocol::GadgetData& data) {
            return BuildGadget(world, *shared, view, data);
        });
    views.OnCreate<protocol::FighterData>(
        [&world, shared](const ViewCreation& view, const protocol::FighterData& data) {
            return BuildFighter(world, *shared, view, data);
        });
    engine::GameObject& holder = world.CreateObject("Match Views");
    holder.AddComponent<MatchViewsLifetime>().client = engine::HandleOf(client);
}
