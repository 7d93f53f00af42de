/*
 * Runs a real server and a client world in one thread, taking turns. PumpUntil is what makes time
 * pass: each round serves the network, flushes it and plays one client frame. Create and Call only
 * give the server something to send, so the client shows the effect after a later pump; Settle,
 * CreateAndWait and Sent do that pumping themselves. SetUp installs the view handlers before
 * connecting and returns once both sides know of the connection.
 */
#include "match_fixture.h"

#include <thread>

#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_layers.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/network/view_registry.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace match_test {

using testsupport::AuthoredContent;

void MatchTest::SetUp() {
    DataDirTest::SetUp();
    netlib::NetServerConfig config;
    // Port 0 lets the system pick a free port; Connect below asks the server which one it got.
    config.port = 0;
    auto started = netlib::NetServer::Start(config);
    ASSERT_TRUE(started) << started.Reason();
    server = std::move(started).Value();

    engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
    world.emplace();
    ProvideStorage(*world);
    RegisterStaticComponentsTemplate(*world, AuthoredContent());
    world->RegisterScene(scenes::kMultiplayer, scenes::kMultiplayerIndex, [](engine::World&) {});
    world->LoadSceneNow(scenes::kMultiplayerIndex);
    ConfigureArenaLayers(engine::PhysicsWorld::Of(*world));
    hub = StaticComponents::Instance(*world);
    ASSERT_NE(hub, nullptr);
    world->Frame(0.02f);
    client = hub->networkClient.Get();
    ASSERT_NE(client, nullptr);
    client->identity = [] { return LobbyIdentity{"Ana", 42}; };

    engine::GameObject& arena = world->CreateObject("Arena");
    dispatcher = engine::HandleOf(arena.AddComponent<ControllerUpdate>());
    MatchViewParts parts;
    parts.local.content = parts.remote.content = &AuthoredContent();
    parts.local.pool = parts.remote.pool = engine::HandleOf(arena.AddComponent<AnimatorPooling>());
    parts.room.Set(&events);
    parts.spawnPoints = spawnPoints;
    parts.dispatcher = dispatcher;
    // Installed before the connection opens, so no view can arrive without its handler.
    InstallMatchViews(*world, *client, parts);

    bool connected = false;
    client->Connect(
        Host{"127.0.0.1", server->Port()}, [] {}, [] {});
    // Both sides are checked: the client's flag alone would not guarantee that the server has
    // recorded the player, whom Player() reads with at(0).
    connected = PumpUntil([&] { return client->isConnected && !side.players.empty(); });
    ASSERT_TRUE(connected);
}

// The client's world goes while the server still exists. From then on hub and client dangle, since
// they point into that world.
void MatchTest::TearDown() {
    world.reset();
    server.reset();
    DataDirTest::TearDown();
}

// The condition is tested after each round, so even one that already holds costs a round. Each
// frame advances the game by 20 ms whatever the clock says; the timeout counts real time.
bool MatchTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        server->Service(side, std::chrono::steady_clock::now() + 1ms);
        // Flushed before the frame, so that what the server has queued can reach the client in
        // this same round.
        server->Flush();
        world->Frame(0.02f);
        if (done()) return true;
    }
    return false;
}

void MatchTest::PumpFor(std::chrono::milliseconds duration) {
    // A condition that never holds makes the pump run for the whole duration.
    PumpUntil([] { return false; }, duration);
}

netlib::ViewId MatchTest::Create(std::string_view templateName, netlib::Values data,
                                 netlib::PlayerId owner) {
    std::optional<netlib::ViewId> view = server->CreateView(owner, templateName, std::move(data));
    EXPECT_TRUE(view);
    // EXPECT records the failure but does not stop, so 0 is returned before the empty optional
    // could be read.
    if (!view) return 0;
    server->ShowView(*view, Player());
    return *view;
}

engine::GameObject* MatchTest::CreateAndWait(std::string_view templateName, netlib::Values data,
                                             netlib::PlayerId owner) {
    const netlib::ViewId view = Create(templateName, std::move(data), owner);
    // Waits for a marker, not for the object itself: a refused view never gets one, and waiting
    // for it would use up the whole timeout.
    Settle();
    return Object(view);
}

void MatchTest::Settle() {
    // Creations arrive in order: once a later one is built, the earlier ones were handled.
    const netlib::ViewId marker = Create(protocol::ChatObjectData{});
    EXPECT_TRUE(PumpUntil([&] { return Object(marker) != nullptr; }));
    // The marker is removed, and its removal awaited, so that it does not linger among the objects
    // a test looks at.
    server->RemoveView(marker);
    EXPECT_TRUE(PumpUntil([&] { return Object(marker) == nullptr; }));
}

void MatchTest::Call(netlib::ViewId view, std::string_view name, const netlib::Values& args) {
    server->SendRpc(Player(), view, name, args);
}

// Searches from the start of the record each round, so a call that arrived earlier counts too, and
// asking twice gives the same first message. Gives nullopt when none comes within the default
// timeout.
std::optional<netlib::RpcMessage> MatchTest::Sent(netlib::ViewId view, std::string_view name) {
    std::optional<netlib::RpcMessage> found;
    PumpUntil([&] {
        for (const netlib::RpcMessage& rpc : side.rpcs) {
            if (rpc.view == view && rpc.name == name) {
                found = rpc;
                return true;
            }
        }
        return false;
    });
    return found;
}

engine::GameObject* MatchTest::Object(netlib::ViewId view) const {
    return client->Views().Find(view);
}

}  // namespace match_test
