// One bot of skyfray-bot: a headless client world of its own (hub, lobby client, scenes, the
// arena) with its own data folder, stepped on a thread of its own. It takes the command-line
// road into the room, and in the arena a BotBrain plays its fighter; asked to stop, it leaves
// the match as a player would and ends its world.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "client/bot/bot_skill.h"
#include "client/lobby/room_route.h"

namespace content {
struct ContentSet;
}

enum class BotState { Starting, InRoom, Failed, Done };

class BotPlayer {
public:
    BotPlayer(std::string name, RoomRequest request, const content::ContentSet& content,
              const BotSettings& settings, const BotSkill& skill, std::filesystem::path folder);
    BotPlayer(const BotPlayer&) = delete;
    ~BotPlayer();

    void Start();
    // Leaves the match (when in one) and ends the world; returns at once.
    void Stop() { stopAsked = true; }
    void Join();

    const std::string& Name() const { return name; }
    BotState State() const { return state; }
    // Why it failed; empty otherwise.
    std::string FailureMessage() const;
    // The route's failure; meaningful only in BotState::Failed with a route failure.
    bool RouteFailed() const { return routeFailed; }
    RouteFailure Failure() const { return failure; }

private:
    void Run();
    void Fail(const std::string& message);

    std::string name;
    RoomRequest request;
    const content::ContentSet& content;
    const BotSettings& settings;
    const BotSkill& skill;
    std::filesystem::path folder;
    std::thread thread;
    std::atomic<bool> stopAsked = false;
    std::atomic<BotState> state = BotState::Starting;
    std::atomic<bool> routeFailed = false;
    std::atomic<RouteFailure> failure = RouteFailure::ServerUnreachable;
    mutable std::mutex messageMutex;
    std::string message;
};
