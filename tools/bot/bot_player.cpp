/*
 * Runs one bot's client world on its own thread, from connecting to leaving. Start launches Run,
 * which sets up the world and its scenes, loads the connect scene and steps frames at a fixed rate
 * until a stop, a failure or a quit request. Scene loads move the state forward and seat the brain
 * in the arena. Other threads see only the atomics and the failure message, which a mutex guards.
 */
#include "bot_player.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/bot/bot_brain.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/frame/storage_writes.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/network/room_links.h"
#include "client/scenes/connect_scene.h"
#include "client/scenes/scenes.h"
#include "engine/game_object.h"
#include "engine/http_client.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

// A bot needs no more: its looks come a tenth of a second apart at best, and the physics
// keeps its own fixed steps.
constexpr int kFramesPerSecond = 30;
// Time to wait for the server's answer to leaving before the world ends anyway.
constexpr float kLeaveSeconds = 3;

// Follows the links afresh on each call and gives null when one of them is absent, so callers test
// the result instead of keeping the pointer.
IRoomRequests* ArenaRoom() {
    ArenaComponents* arena = ArenaComponents::instance.Get();
    ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr;
    return chat && chat->room ? chat->room() : nullptr;
}

// Plays the local fighter of the arena that has just loaded.
void SeatBrain(engine::World& world, const BotSettings& settings, const BotSkill& skill) {
    auto& brain = world.CreateObject("Bot").AddComponent<BotBrain>();
    // The brain holds pointers to the skill and chat settings, so both must outlive the world.
    brain.skill = &skill;
    brain.chat = &settings.chat;
    brain.playerId = BotBrain::kAnyLocalFighter;
    // As a player types a line: through the arena's chat, which sends it to the room.
    brain.say = [](const std::string& line) {
        ArenaComponents* arena = ArenaComponents::instance.Get();
        if (ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr) chat->OnFinish(line);
    };
    brain.respawn = [] {
        if (IRoomRequests* room = ArenaRoom()) room->Respaw();
    };
}

}  // namespace

// The content, settings and skill are kept by reference and must outlive the bot and its thread.
BotPlayer::BotPlayer(std::string name, RoomRequest request, const content::ContentSet& content,
                     const BotSettings& settings, const BotSkill& skill,
                     std::filesystem::path folder)
    : name(std::move(name)),
      request(std::move(request)),
      content(content),
      settings(settings),
      skill(skill),
      folder(std::move(folder)) {}

// The thread works on this object's members, so it has to end first. This can block for about
// three seconds while the bot waits to leave a match.
BotPlayer::~BotPlayer() {
    Stop();
    Join();
}

// Must not be called again before Join: assigning over a running std::thread terminates the
// process.
void BotPlayer::Start() {
    thread = std::thread([this] { Run(); });
}

void BotPlayer::Join() {
    if (thread.joinable()) thread.join();
}

std::string BotPlayer::FailureMessage() const {
    std::lock_guard lock(messageMutex);
    return message;
}

void BotPlayer::Fail(const std::string& why) {
    {
        std::lock_guard lock(messageMutex);
        // The first failure wins; later ones neither replace the message nor get logged.
        if (!message.empty()) return;
        message = why;
    }
    // Set after the message, so a thread that sees Failed also finds the reason.
    state = BotState::Failed;
    spdlog::error("{}: {}", name, why);
}

void BotPlayer::Run() {
    try {
        engine::Storage storage(folder);
        engine::HttpClient http;
        // Declared after the storage and the HTTP client so that it is destroyed before them; its
        // frame hook refers to the client.
        engine::World world;
        world.Provide(storage);
        world.Provide(http);
        WriteStorageOncePerFrame(world, storage);
        world.AddHook(engine::FramePhase::BeginFrame, [&http] { http.Poll(); });
        RegisterStaticComponentsTemplate(world, content);
        scenes::RegisterScenes(world, content);
        scenes::RegisterConnectScene(world, content, request,
                                     [this](RouteFailure why, const std::string& text) {
                                         // Both route fields are written before Fail changes the
                                         // state, so a reader should check the state first.
                                         routeFailed = true;
                                         failure = why;
                                         Fail("cannot enter the room: " + text);
                                     });
        bool left = false;
        world.AddSceneLoadedListener([&](const engine::SceneInfo& scene) {
            if (scene.buildIndex == scenes::kMultiplayerIndex) {
                SeatBrain(world, settings, skill);
                if (state == BotState::Starting) {
                    state = BotState::InRoom;
                    spdlog::info("{}: in the room", name);
                }
            } else if (scene.name == scenes::kGame && state == BotState::InRoom) {
                // Back in the game scene after being in the room: this ends the wait for leaving
                // further down.
                left = true;
            } else if (scene.buildIndex == scenes::kStartIndex && state == BotState::InRoom) {
                Fail("the connection to the game server was lost");
            }
        });
        world.LoadSceneNow(scenes::kConnectBuildIndex);

        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::microseconds(1'000'000 / kFramesPerSecond);
        const float seconds = 1.0f / kFramesPerSecond;
        auto next = Clock::now();
        auto step = [&] {
            world.Frame(seconds);
            next += frame;
            // A 50 ms frame leaves the schedule about 17 ms behind, and the next frame makes it up
            // by not sleeping. After 100 ms the schedule restarts from now.
            auto now = Clock::now();
            // Behind by more than a frame: catch up from now rather than run frames in a burst.
            if (next < now - frame) next = now;
            std::this_thread::sleep_until(next);
        };
        while (!stopAsked && state != BotState::Failed && !world.QuitRequested()) {
            step();
        }
        if (state == BotState::InRoom) {
            if (StaticComponents* hub = StaticComponents::instance.Get()) {
                if (NetworkClient* client = hub->networkClient.Get()) client->AbandonarPartida();
            }
            // Frames must keep running for the answer to be handled: at most 3 * 30 = 90 of them,
            // fewer once the scene changes.
            for (int i = 0; !left && i < kLeaveSeconds * kFramesPerSecond; ++i) {
                step();
            }
            if (!left) spdlog::warn("{}: no answer to leaving the match", name);
            state = BotState::Done;
        }
        world.Clear();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}
