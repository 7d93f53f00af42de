// Two players' clients in one room of a real skyfray-server: each sees the other's fighter
// created as a remote copy beside its own, and the copy follows what its owner streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_layers.h"
#include "client/arena/match_views.h"
#include "client/arena/on_instantiate.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/player_instance.h"
#include "client/frame/controller_update.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/network/network_sync.h"
#include "client/network/room.h"
#include "client/records/create_room_data.h"
#include "client/records/map_list.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "match_fixture.h"
#include "support/server_process.h"
#include "support/test_data_dir.h"

namespace {

using namespace std::chrono_literals;
using testsupport::AuthoredContent;

// One player's client: its world, with the arena scene's creation handlers, and the fighters
// its arena holds.
struct Seat {
    engine::World world;
    NetworkClient* client = nullptr;
    match_test::ArenaEvents events;
    engine::Handle<ControllerUpdate> dispatcher;

    // The arena scene sets the views up, then enters the room's group; once in, it asks for a
    // fighter.
    void RegisterArena() {
        world.RegisterScene(
            scenes::kMultiplayer, scenes::kMultiplayerIndex, [this](engine::World& w) {
                ConfigureArenaLayers(engine::PhysicsWorld::Of(w));
                engine::GameObject& arena = w.CreateObject("Arena");
                dispatcher = engine::HandleOf(arena.AddComponent<ControllerUpdate>());
                MatchViewParts parts;
                parts.local.content = parts.remote.content = &AuthoredContent();
                parts.local.pool = parts.remote.pool =
                    engine::HandleOf(arena.AddComponent<AnimatorPooling>());
                parts.room.Set(&events);
                parts.spawnPoints =
                    MapSpawnPoints(AuthoredContent(), *AuthoredContent().mapList.GetMapById(0));
                parts.dispatcher = dispatcher;
                InstallMatchViews(w, *client, parts);
                client->JoinPlayerGroup();
            });
        client->onPlayerJoinedGroup = [this](const protocol::to_client::PlayerJoinedGroup&) {
            engine::GameObject* room = world.Find("Room");
            ASSERT_NE(room, nullptr);
            room->GetComponent<Room>()->Respaw();
        };
    }
    const PlayerInstance* Own() {
        for (const auto& fighter : ArenaFighters::Of(world).Live()) {
            if (fighter->Local()) return fighter->Local();
        }
        return nullptr;
    }
    BasePlayerInstance* Copy() {
        for (const auto& fighter : ArenaFighters::Of(world).Live()) {
            if (!fighter->IsNetworkClient()) return fighter.Get();
        }
        return nullptr;
    }
};

class MatchServerTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        server = std::make_unique<server_test::ServerProcess>("{}", std::vector<std::string>{},
                                                              SKYFRAY_SOURCE_DATA_DIR);
        ASSERT_NE(server->Port(), 0) << server->Log();
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        // Ana's world holds the service hub; Bea's client stands alone in its own world.
        ProvideStorage(ana.world);
        ProvideStorage(bea.world);
        RegisterStaticComponentsTemplate(ana.world, AuthoredContent());
        ana.world.RegisterScene(scenes::kGame, 5, [](engine::World&) {});
        ana.world.LoadSceneNow(5);
        ASSERT_NE(StaticComponents::Instance(ana.world), nullptr);
        ana.world.Frame(0.02f);
        ana.client = StaticComponents::instance->networkClient.Get();
        engine::GameObject& beaHub = bea.world.CreateObject("Bea's client");
        bea.world.DontDestroyOnLoad(beaHub);
        bea.client = &beaHub.AddComponent<NetworkClient>();
        ana.client->identity = [] { return LobbyIdentity{"Ana", 1}; };
        bea.client->identity = [] { return LobbyIdentity{"Bea", 2}; };
        ana.RegisterArena();
        bea.RegisterArena();
    }
    void TearDown() override {
        ana.world.Clear();
        bea.world.Clear();
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << server->Log();
        }
        DataDirTest::TearDown();
    }

    // Frames of 20 ms at the pace of the clock, as the game plays them: the network clock
    // and the worlds' frame time go together. The deadline is generous: a loaded machine's
    // frames come late.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        auto next = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            ana.world.Frame(0.02f);
            bea.world.Frame(0.02f);
            if (done()) return true;
            next += 20ms;
            std::this_thread::sleep_until(next);
        }
        return false;
    }

    std::unique_ptr<server_test::ServerProcess> server;
    Seat ana;
    Seat bea;
};

TEST_F(MatchServerTest, TwoPlayersInARoomSeeEachOthersFighterCreatedAndStreaming) {
    for (Seat* seat : {&ana, &bea}) {
        bool connected = false;
        seat->client->Connect(
            Host{"127.0.0.1", server->Port()}, [&connected] { connected = true; }, [] {});
        ASSERT_TRUE(PumpUntil([&] { return connected; }));
    }
    const content::ContentSet& content = AuthoredContent();
    CreateRoomData form;
    form.map = content.mapList.GetMapById(0);
    form.gameTypeProperty = &content.others.gameTypeList.at(0);
    form.gameModeProperty = &content.others.gameModeList.at(0);
    form.matchProperty = &content.others.matchList.at(0);
    form.characterProperty = &content.others.characterTypeList.at(0);
    form.name = "Duel";
    form.playerCount = 2;
    ana.client->CreateRoom(form, [](const std::string& e) { ADD_FAILURE() << e; });
    ASSERT_TRUE(PumpUntil([&] { return ana.Own() != nullptr; })) << server->Log();
    bea.client->ConnectRoom(ana.client->roomData, [](const std::string& e) { ADD_FAILURE() << e; });
    ASSERT_TRUE(PumpUntil([&] { return ana.Own() && ana.Copy() && bea.Own() && bea.Copy(); }))
        << server->Log();

    EXPECT_EQ(ana.Copy()->GetGameObject().Name(), "Bea");
    EXPECT_EQ(bea.Copy()->GetGameObject().Name(), "Ana");
    EXPECT_EQ(ana.Copy()->NetworkID(), bea.Own()->NetworkID());
    EXPECT_EQ(bea.Copy()->NetworkID(), ana.Own()->NetworkID());
    // Each owner's fighter appeared at one of the map's spawn points.
    const std::vector<engine::Vec3> points =
        MapSpawnPoints(content, *content.mapList.GetMapById(0));
    ASSERT_FALSE(points.empty());
    for (const PlayerInstance* own : {ana.Own(), bea.Own()}) {
        const float x = own->GetTransform().Position().x;
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [x](const engine::Vec3& p) {
            return std::abs(p.x - x) < 1e-3f;
        })) << x;
    }

    // There is no floor in these worlds: both owners fall, and each copy follows its owner down.
    const float anaCopyStart = ana.Copy()->GetTransform().Position().y;
    ASSERT_TRUE(PumpUntil([&] {
        return ana.Copy()->GetTransform().Position().y < anaCopyStart - 2 &&
               bea.Copy()->GetTransform().Position().y < -2;
    })) << server->Log();
    for (Seat* seat : {&ana, &bea}) {
        Seat& other = seat == &ana ? bea : ana;
        const auto* sync = dynamic_cast<NetworkSync*>(seat->Copy()->NetworkSync());
        ASSERT_NE(sync, nullptr);
        EXPECT_FALSE(sync->firstState);
        const float gap =
            seat->Copy()->GetTransform().Position().y - other.Own()->GetTransform().Position().y;
        const auto* own = dynamic_cast<NetworkSync*>(other.Own()->NetworkSync());
        ASSERT_NE(own, nullptr);
        const float speed = std::abs(own->currentVelocity.y);
        // Above its falling owner by the trip and the interpolation delay at the fall's speed:
        // well under a second of the fall, even on a loaded machine whose frames come late.
        EXPECT_GT(gap, 0);
        EXPECT_LT(gap, speed * 1.0f + 1) << "falling at " << speed;
    }
    // Ana's arena was told of Bea's arrival.
    EXPECT_TRUE(std::any_of(ana.events.said.begin(), ana.events.said.end(), [](const auto& line) {
        return line.starts_with("log ") && line.find("Bea") != std::string::npos &&
               line.ends_with(" entered the room");
    }));
}

}  // namespace
