/*
 * Writes one JSON object per line at the end of each frame, with the scene, the live fighters,
 * technique and effect counts, traffic, coin balances and new chat text. The constructor hooks
 * Write into the frame and the destructor takes the hook off again. Line puts the text together in
 * order; the helpers it calls after the fighters list bring their own leading comma and add
 * nothing when their source is missing. Line also moves the chat counters forward, so an extra
 * call to it would keep lines out of the file.
 */
#include "client/arena/frame_trace.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>

#include "client/appearance/controller_animation.h"
#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/arena/on_instantiate.h"
#include "client/economy/coin_manager.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/network/view_registry.h"
#include "client/techniques/effect_pooling.h"
#include "client/techniques/technique_pooling.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/rich_text.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// Text as a JSON string: names come from players, so text that is not UTF-8 is replaced.
std::string Quoted(std::string_view text) {
    // An indent of -1 keeps the output on a single line, which the one-object-per-line format
    // depends on. The replace handler is passed because the default one throws on text that is not
    // valid UTF-8.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The state the rig's first live layer plays.
std::string_view RigState(const ControllerAnimation& animation) {
    for (const auto& handle : animation.animatorData) {
        if (const engine::Animator* animator = handle.Get()) return animator->CurrentState();
    }
    // With no live layer the state is written as an empty string, so the field is still present.
    return {};
}

void AppendFighter(std::string& line, BasePlayerInstance& f) {
    engine::Vec3 at = f.GetTransform().Position();
    engine::Vec2 velocity;
    if (auto* body = f.GetGameObject().GetComponent<engine::Rigidbody2D>()) {
        velocity = body->Velocity();
    }
    const ControllerHealth& health = *f.Health();
    // The object is left open here, as more fields may follow before the closing brace; doubled
    // braces are the format library's way to write a literal one. The health, transform,
    // transformation and attribute controllers are dereferenced unchecked, so a listed fighter
    // must have them all.
    line += fmt::format(
        "{{\"id\":{},\"name\":{},\"local\":{},\"pos\":[{:.4f},{:.4f}],\"vel\":[{:.4f},{:.4f}],"
        "\"facing\":{},\"life\":{:.4f},\"lifeMax\":1,\"level\":{},\"power\":{:.4f},"
        "\"defense\":{:.4f}",
        f.NetworkID(), Quoted(f.GetGameObject().Name()), Bool(f.IsNetworkClient()), at.x, at.y,
        velocity.x, velocity.y, f.ControllerTransform()->Direction(), health.Life(),
        f.TransformationController()->Transformation(), f.Attributes()->AttributePower(),
        f.Attributes()->AttributeDefense());
    if (const ControllerAnimation* animation = f.Animation()) {
        line += fmt::format(",\"animation\":{},\"state\":{}", Quoted(animation->LastAnimation()),
                            Quoted(RigState(*animation)));
    }
    // Only a fighter that is a PlayerInstance on this client gets these fields, so a reader of the
    // trace must expect them to be absent on others.
    if (const PlayerInstance* local = f.Local()) {
        line += fmt::format(
            ",\"grounded\":{},\"fly\":{},\"charging\":{},\"block\":{},\"combat\":{},"
            "\"technique\":{},\"held\":{},\"dead\":{},\"energy\":{:.4f},\"sp\":{:.4f}",
            Bool(local->Grounded), Bool(local->Fly), Bool(local->Charging), Bool(local->OnBlock),
            Bool(local->OnCombat), Bool(local->OnTechnique), Bool(local->OnTechniqueCallback),
            Bool(local->Dead), local->ChargeEnergy, local->ChargeSP);
    }
    line += "}";
}

// The lines added to `list` since `seen` of them were written; `seen` catches up.
void AppendNewLines(std::string& line, const char* field, const std::deque<std::string>& list,
                    std::size_t added, std::size_t& seen) {
    if (added < seen) seen = 0;  // another arena's chat
    // The running total can be ahead of what the list still holds, so the number of new lines is
    // capped by its size. With added at 12, seen at 5 and 4 lines in the list, fresh is min(7, 4)
    // = 4 and the whole list is written. The subtraction is unsigned and would wrap to a huge
    // number without the reset above.
    const std::size_t fresh = std::min(added - seen, list.size());
    // Caught up before the early return, so lines that were counted but have already left the list
    // are not looked for again next frame.
    seen = added;
    if (fresh == 0) return;
    line += fmt::format(",\"{}\":[", field);
    for (std::size_t i = list.size() - fresh; i < list.size(); ++i) {
        line += (i == list.size() - fresh ? "" : ",") + Quoted(engine::StripRichText(list[i]));
    }
    line += "]";
}

// The connection's clock, player id and traffic, while connected to a game server.
void AppendNetwork(std::string& line) {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient.Get() : nullptr;
    if (!client || !client->isConnected) return;
    const netlib::NetClient& connection = client->Views().Connection();
    const netlib::TrafficStats traffic = connection.Stats();
    line += fmt::format(",\"net\":{{\"time\":{:.4f},\"player\":{},\"sent\":{},\"received\":{}}}",
                        connection.Time(), connection.LocalPlayerId(), traffic.bytesSent,
                        traffic.bytesReceived);
}

// The stored balance of every currency.
void AppendCoins(std::string& line) {
    StaticComponents* hub = StaticComponents::instance.Get();
    CoinManager* coins = hub ? hub->coinManager.Get() : nullptr;
    if (!coins) return;
    line += ",\"coins\":{";
    bool first = true;
    for (const CoinData& coin : coins->Data()) {
        line += fmt::format("{}{}:{}", first ? "" : ",", Quoted(EnumName(coin.Type())),
                            coin.Value().GetValue());
        first = false;
    }
    line += "}";
}

}  // namespace

FrameTrace::FrameTrace(engine::World& world, const std::filesystem::path& file)
    : world(world), out(file, std::ios::trunc) {
    // Without a writable file no hook is added, so the trace stays idle and the game runs on.
    if (!out.is_open()) {
        spdlog::error("trace: cannot write {}", file.string());
        return;
    }
    // The hook captures this object's address, so the trace must stay where it is while hooked.
    // The destructor has to remove the hook, or the world would call into a destroyed object.
    hook = world.AddHook(engine::FramePhase::EndFrame, [this] { Write(); });
}

FrameTrace::~FrameTrace() {
    if (hook) world.RemoveHook(hook);
}

std::string FrameTrace::Line() {
    std::string line = fmt::format("{{\"frame\":{},\"scene\":{},\"fighters\":[", frame,
                                   Quoted(world.ActiveScene().name));
    bool first = true;
    for (const auto& handle : ArenaFighters::Of(world).Live()) {
        if (!first) line += ",";
        first = false;
        // The handle is dereferenced unchecked, which relies on Live() listing only fighters that
        // still exist.
        AppendFighter(line, *handle.Get());
    }
    const TechniquePooling* techniques = TechniquePooling::instance.Get();
    const EffectPooling* effects = EffectPooling::instance.Get();
    line +=
        fmt::format("],\"techniques\":{},\"effects\":{}", techniques ? techniques->LiveCount() : 0,
                    effects ? effects->LiveCount() : 0);
    AppendNetwork(line);
    AppendCoins(line);
    const ArenaComponents* arena = ArenaComponents::instance.Get();
    if (const ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr) {
        AppendNewLines(line, "log", chat->messageList, chat->logLinesAdded, logLinesSeen);
        AppendNewLines(line, "chat", chat->messageChatList, chat->chatLinesAdded, chatLinesSeen);
    } else {
        // With no chat the counters return to zero, so the next chat to appear is written from the
        // oldest line it still holds instead of being measured against the previous one.
        logLinesSeen = chatLinesSeen = 0;
    }
    line += "}";
    return line;
}

void FrameTrace::Write() {
    ++frame;
    out << Line() << '\n';
    // Flushing hands each line to the system at once, so the finished frames are kept if the
    // program dies.
    out.flush();
}
