// A frame of the arena without drawing: configured fighters from the arena's templates on a
// map's scenery (one local fighter walking, the others remote copies that sway and change
// their animation trigger), and 40 technique objects out. The copies are either placed directly
// or, as in a match, created through the client's view registry by the arena's creation
// handlers and moved by the state records their owners would stream, 20 a second each. CPU per
// frame, how it grows with the fighters, and heap allocations per frame once the pools have
// grown. Then a headless frame of the training scene as the program runs it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_components.h"
#include "client/arena/arena_layers.h"
#include "client/arena/fighter_templates.h"
#include "client/arena/map_scenery.h"
#include "client/arena/match_views.h"
#include "client/arena/on_instantiate.h"
#include "client/content/content_loader.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_instance.h"
#include "client/frame/controller_update.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/network/network_sync.h"
#include "client/network/respawn_request.h"
#include "client/network/view_registry.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_scene.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_pooling.h"
#include "engine/application.h"
#include "engine/physics_world.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "protocol/object_data.h"

namespace {

constexpr int kLiveTechniques = 40;
constexpr float kFrame = 1.0f / 60;
// A streamed copy's record every third frame (20 a second), each 60 ms old on arrival.
constexpr long kFramesPerState = 3;
constexpr double kStateAge = 0.06;
constexpr netlib::ViewId kFirstCopyView = 1000;

// How the remote copies move.
enum class CopyDriver { Placed, Streamed };
// A remote copy's streamed triggers, one every half second: run, a strike, charge, idle.
const char* const kTriggers[] = {"R", "CO1", "E", "I"};

const content::ContentSet& Content() {
    static content::LoadResult result = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
    return *result.content;
}

protocol::FighterData InitialData(int id) {
    protocol::to_server::RespawPlayer request =
        SkinRespawnRequest(*Content().FindCharacter("00"), 0, {0});
    protocol::FighterData data;
    data.playerName = "fighter " + std::to_string(id);
    data.networkId = id;
    data.announcement = request.announcement;
    data.upgradeList = request.upgradeList;
    return data;
}

class ArenaFrame {
public:
    ArenaFrame(int fighters, CopyDriver driver) : driver(driver) {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        world.GetRandom().Seed(5);
        ConfigureArenaLayers(engine::PhysicsWorld::Of(world));
        RegisterSceneryTemplates(world, Content().arena);
        InstantiateMap(world, *Content().mapList.GetMapById(0));
        engine::GameObject& hub = world.CreateObject("Arena Components");
        auto& components = hub.AddComponent<ArenaComponents>();
        auto& update = hub.AddComponent<ControllerUpdate>();
        components.Update = engine::HandleOf(update);
        hub.AddComponent<EffectPooling>().effectDatabase = Content().effectDatabase;
        pool = &hub.AddComponent<TechniquePooling>();
        pool->dispatcher = engine::HandleOf(update);
        parts.content = &Content();
        parts.pool = engine::HandleOf(hub.AddComponent<AnimatorPooling>());

        local = &InstantiateLocalFighter(world, parts, {-6, 0.36f, 0});
        local->GetGameObject().GetComponent<OnInstantiate>()->Instantiate(InitialData(1));
        if (driver == CopyDriver::Streamed) InstallViews(hub, update);
        for (int i = 1; i < fighters; ++i) {
            remotes.push_back(&CreateCopy(i));
        }
        ball = FindTechnique("energy_ball");
        small = FindTechnique("small_ball");
        local->Controller()->OnMovement(1);
    }

    void Frame() {
        DriveRemotes();
        // The local fighter walks to and fro, and is kept alive through every hit.
        float x = local->GetTransform().Position().x;
        if (x > 6 && local->ControllerTransform()->Direction() > 0) {
            local->Controller()->OnStopMovement(1);
            local->Controller()->OnMovement(-1);
        } else if (x < -6 && local->ControllerTransform()->Direction() < 0) {
            local->Controller()->OnStopMovement(-1);
            local->Controller()->OnMovement(1);
        }
        local->Health()->life = 1;
        world.Frame(kFrame);
        ++frame;
        while (pool->LiveCount() < kLiveTechniques) {
            Launch();
        }
    }

    engine::World world;

private:
    static float Lane(int i) { return -8 + 16.0f * static_cast<float>(i % 10) / 10; }

    static const TechniqueProperty* FindTechnique(const std::string& name) {
        for (const TechniqueProperty& property : Content().techniqueProperties) {
            if (property.name == name) return &property;
        }
        return nullptr;
    }

    // The match's creation handlers, fed by the view registry on the world's clock.
    void InstallViews(engine::GameObject& hub, ControllerUpdate& update) {
        NetworkClient& client = hub.AddComponent<NetworkClient>();
        views = &client.Views();
        views->clock = [this] { return world.Time().Time(); };
        MatchViewParts match;
        match.local = match.remote = parts;
        match.dispatcher = engine::HandleOf(update);
        InstallMatchViews(world, client, match);
    }

    BasePlayerInstance& CreateCopy(int i) {
        if (driver == CopyDriver::Placed) {
            BasePlayerInstance& copy = InstantiateRemoteFighter(world, parts, {Lane(i), 0.36f, 0});
            copy.GetGameObject().GetComponent<OnInstantiate>()->Instantiate(InitialData(i + 1));
            return copy;
        }
        const netlib::ViewId view = kFirstCopyView + static_cast<netlib::ViewId>(i);
        views->Route(netlib::ViewCreatedEvent{view, static_cast<netlib::PlayerId>(i + 1), "Fighter",
                                              protocol::ToValues(InitialData(i + 1))});
        return *views->Find(view)->GetComponent<BasePlayerInstance>();
    }

    // Each copy sways about its lane and changes its trigger every half second.
    void DriveRemotes() {
        for (size_t i = 0; i < remotes.size(); ++i) {
            const auto lane = static_cast<int>(i) + 1;
            const char* trigger = kTriggers[(frame / 30 + static_cast<long>(i)) % 4];
            if (driver == CopyDriver::Streamed) {
                if (frame % kFramesPerState == static_cast<long>(i) % kFramesPerState) {
                    Stream(kFirstCopyView + static_cast<netlib::ViewId>(lane), lane, trigger);
                }
                continue;
            }
            BasePlayerInstance& copy = *remotes[i];
            copy.GetTransform().SetPosition(Sway(lane, Time()));
            if (frame % 30 == static_cast<long>(i % 30)) {
                copy.GetGameObject().GetComponent<OpponentController>()->OnChange(trigger);
            }
        }
    }

    // The record the copy's owner wrote kStateAge ago.
    void Stream(netlib::ViewId view, int lane, const char* trigger) {
        const double sent = Time() - kStateAge;
        const engine::Vec3 at = Sway(lane, sent);
        const engine::Vec3 velocity = (Sway(lane, sent + 0.01) - at) * 100;
        protocol::FighterState state{{at.x, at.y, at.z}, {velocity.x, velocity.y, 0}, trigger, 1};
        views->Route(netlib::StateEvent{view, sent, protocol::ToValues(state)});
    }

    double Time() const { return static_cast<double>(frame) * kFrame; }
    static engine::Vec3 Sway(int lane, double t) {
        const auto phase = static_cast<float>(t) + static_cast<float>(lane - 1);
        return {Lane(lane) + std::sin(phase), 0.36f + 0.5f * std::abs(std::cos(phase)), 0};
    }

    // Balls and small balls across the map from the fighters, mine and the copies'.
    void Launch() {
        int n = launches++;
        bool mine = remotes.empty() || n % 3 == 0;
        BasePlayerInstance& owner = mine ? static_cast<BasePlayerInstance&>(*local)
                                         : *remotes[static_cast<size_t>(n) % remotes.size()];
        engine::Vec3 at = owner.GetTransform().Position();
        TechniqueRequest request;
        request.property = n % 5 == 3 ? small : ball;
        request.position = {at.x, at.y + 0.1f * static_cast<float>(n % 5)};
        request.facing = n % 2 == 0 ? 1.0f : -1.0f;
        request.owner = mine ? TechniqueOwner::LocalPlayer : TechniqueOwner::OtherPlayer;
        request.ownerLayer = owner.GetGameObject().Layer();
        request.power = owner.Attributes()->AttributePower();
        request.networkId = owner.NetworkID();
        request.ownerInstanceId = TransformInstanceId(owner.GetTransform());
        pool->RequestTechnique(request);
    }

    CopyDriver driver;
    FighterTemplateParts parts;
    ViewRegistry* views = nullptr;
    TechniquePooling* pool = nullptr;
    PlayerInstance* local = nullptr;
    std::vector<BasePlayerInstance*> remotes;
    const TechniqueProperty* ball = nullptr;
    const TechniqueProperty* small = nullptr;
    long frame = 0;
    int launches = 0;
};

// Arguments: fighters in the arena, one of them local; 1 when the copies are streamed.
void BM_ArenaFrame(benchmark::State& state) {
    ArenaFrame arena(static_cast<int>(state.range(0)),
                     state.range(1) != 0 ? CopyDriver::Streamed : CopyDriver::Placed);
    // Long enough (20 s) for the pools and every rig to have reached their largest.
    for (int i = 0; i < 1200; ++i) {
        arena.Frame();
    }
    benchsupport::TimeFramesCountingAllocations(state, [&arena] { arena.Frame(); });
}
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"fighters", "streamed"})
    ->ArgsProduct({{2, 5, 10, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The training scene as `skyfray --training --headless` runs it, one frame per iteration
// through the application (nothing is drawn without a screenshot), the player and the dummy
// standing, the hub started.
void BM_HeadlessFrameOfTheTrainingScene(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("skyfray-training-bench-" + std::to_string(::getpid()));
    {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        engine::Storage storage(folder);
        engine::World world;
        world.Provide(storage);
        RegisterStaticComponentsTemplate(world, Content());
        scenes::RegisterScenes(world, Content());
        auto choice = scenes::ResolveTrainingOptions(Content(), {});
        scenes::RegisterTrainingScene(world, Content(), *choice);
        world.LoadSceneNow(scenes::kTrainingBuildIndex);
        engine::ApplicationOptions options;
        options.mode = engine::WindowMode::Headless;
        options.frameLimit = 1;
        options.fixedFrameSeconds = kFrame;
        engine::Application app(world, options);
        engine::PresentWorld(app, world);
        for (int i = 0; i < 120; ++i) {
            app.Run();
        }
        for (auto _ : state) {
            app.Run();
        }
        world.Clear();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessFrameOfTheTrainingScene)->Unit(benchmark::kMicrosecond);

}  // namespace
