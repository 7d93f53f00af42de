// libFuzzer entry: what a game server, or a player through it, can make a client's match views
// do: creations of any template with any initial data, procedures of any name with any
// arguments on any view, state records, removals and frames, in any order. Each input ends with
// every view removed, so inputs do not add up.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/appearance/animator_pooling.h"
#include "client/arena/arena_layers.h"
#include "client/arena/match_views.h"
#include "client/content/content_loader.h"
#include "client/frame/controller_update.h"
#include "client/network/network_client.h"
#include "client/network/respawn_request.h"
#include "client/network/view_registry.h"
#include "client/records/character.h"
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/world.h"
#include "protocol/object_data.h"
#include "protocol/procedure.h"

namespace {

constexpr netlib::ViewId kFirstView = 1000;
// So few ids make the steps meet on the same view: creating one that exists, or calling one
// already removed.
constexpr int kViews = 8;
// ChatServer and Dragon have no typed data in InitialData and get either random values or none.
const char* const kTemplates[] = {"Room", "ChatServer", "Fighter", "Gadget", "Dragon"};

// Turns the fuzzer's bytes into values. Reading past the end gives zeros, so a step that has begun
// can always be completed, and Run stops once the bytes are used up.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The first byte is the highest: 00 00 01 02 gives 258. An input that ends early fills the low
    // bytes with zeros.
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return static_cast<std::int32_t>(v);
    }
    // netlib delivers finite numbers only.
    float Float() {
        const std::uint32_t bits = static_cast<std::uint32_t>(Int());
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return std::isfinite(v) ? v : 0;
    }
    // At most 47 characters: a length byte of 50 gives 2. The bytes are taken as they come, so the
    // text need not be valid UTF-8, and it ends early with the input.
    std::string Text() {
        std::string text;
        for (int n = Byte() % 48; n > 0 && !Empty(); --n)
            text.push_back(static_cast<char>(Byte()));
        return text;
    }
    netlib::Value AnyValue() {
        switch (Byte() % 5) {
            case 0:
                return Int();
            case 1:
                return Float();
            case 2:
                return Byte() % 2 == 0;
            case 3:
                return Text();
            default:
                // Braces evaluate their items from left to right, so the same bytes give the same
                // vector with every compiler.
                return netlib::Vec3{Float(), Float(), Float()};
        }
    }
    netlib::Values AnyValues() {
        netlib::Values values;
        for (int n = Byte() % 10; n > 0 && !Empty(); --n)
            values.push_back(AnyValue());
        return values;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A world with just the parts the match views need, and the steps that act on it. The constructor
// sets it up once, and Run then plays one input against it.
struct Match {
    Match() {
        // Static because content is only a raw pointer into the result, which has to outlive this
        // constructor.
        static content::LoadResult loaded = content::LoadContent(SKYFRAY_SOURCE_DATA_DIR);
        content = loaded.content.get();
        ConfigureArenaLayers(engine::PhysicsWorld::Of(world));
        engine::GameObject& hub = world.CreateObject("Network");
        client = &hub.AddComponent<NetworkClient>();
        engine::GameObject& arena = world.CreateObject("Arena");
        MatchViewParts parts;
        parts.local.content = parts.remote.content = content;
        parts.local.pool = parts.remote.pool =
            engine::HandleOf(arena.AddComponent<AnimatorPooling>());
        parts.dispatcher = engine::HandleOf(arena.AddComponent<ControllerUpdate>());
        parts.spawnPoints = {{-2, 1, 0}, {2, 1, 0}};
        InstallMatchViews(world, *client, parts);
        // Takes well-formed announcement and upgrade strings from a real respawn request. Random
        // text would seldom get past their parsing, so InitialData mixes these in. The authored
        // data has to hold character "00".
        protocol::to_server::RespawPlayer request =
            SkinRespawnRequest(*content->FindCharacter("00"), 0, {0, 1});
        announcement = request.announcement;
        upgrades = request.upgradeList;
    }

    // One byte value in four gives arbitrary values, to try wrong counts and types. The rest build
    // the template's own data, so that creations with the right shape and odd contents are tried
    // too.
    netlib::Values InitialData(Input& in, std::string_view templateName) {
        if (in.Byte() % 4 == 0) return in.AnyValues();
        if (templateName == "Room") return protocol::ToValues(protocol::RoomObjectData{in.Int()});
        if (templateName == "Gadget") return protocol::ToValues(protocol::GadgetData{in.Int()});
        if (templateName == "Fighter") {
            protocol::FighterData data;
            data.playerName = in.Text();
            data.networkId = in.Int();
            data.team = in.Text();
            data.announcement = in.Byte() % 2 == 0 ? announcement : in.Text();
            data.upgradeList = in.Byte() % 2 == 0 ? upgrades : in.Text();
            return protocol::ToValues(data);
        }
        return {};
    }
    netlib::Values StateValues(Input& in) {
        if (in.Byte() % 4 == 0) return in.AnyValues();
        protocol::FighterState state{{in.Float(), in.Float(), in.Float()},
                                     {in.Float(), in.Float(), in.Float()},
                                     in.Text(),
                                     in.Float()};
        return protocol::ToValues(state);
    }
    // A byte below the number of known procedures picks one of them; a higher one gives a free
    // name, which may be unknown.
    std::string ProcedureName(Input& in) {
        const auto procedures = protocol::Procedures();
        const std::size_t pick = in.Byte();
        if (pick < procedures.size()) return std::string(procedures[pick].procedure.name);
        return in.Text();
    }

    void Run(Input& in) {
        // Starts from the world's clock, then moves only with the state records, by 0 to 2.55
        // seconds each. Within an input their times therefore never go back, though they may run
        // ahead of or behind the frames.
        double now = world.Time().Time();
        while (!in.Empty()) {
            // Each step uses at least two bytes, one for the view and one for the action, so the
            // loop ends.
            const netlib::ViewId view = kFirstView + in.Byte() % kViews;
            switch (in.Byte() % 5) {
                case 0: {
                    const char* templateName = kTemplates[in.Byte() % std::size(kTemplates)];
                    client->Views().Route(
                        netlib::ViewCreatedEvent{view, static_cast<netlib::PlayerId>(in.Byte()),
                                                 templateName, InitialData(in, templateName)});
                    break;
                }
                case 1: {
                    std::string name = ProcedureName(in);
                    client->Views().Route(netlib::RpcEvent{view, std::move(name), in.AnyValues()});
                    break;
                }
                case 2:
                    now += in.Byte() / 100.0;
                    client->Views().Route(netlib::StateEvent{view, now, StateValues(in)});
                    break;
                case 3:
                    client->Views().Route(netlib::ViewRemovedEvent{view});
                    break;
                default:
                    world.Frame(0.02f);
                    break;
            }
        }
        // Removes all the ids, including those never created or already gone, so removing an
        // unknown view is tried with nearly every input. The frame after it lets the world act on
        // the removals before the next input starts.
        for (int i = 0; i < kViews; ++i)
            client->Views().Route(
                netlib::ViewRemovedEvent{kFirstView + static_cast<netlib::ViewId>(i)});
        world.Frame(0.02f);
    }

    engine::World world;
    const content::ContentSet* content = nullptr;
    NetworkClient* client = nullptr;
    std::string announcement;
    std::string upgrades;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by all later ones. The world's clock and the objects made
    // in the constructor carry over, so a finding may depend on the inputs that ran before it.
    static Match match;
    Input in(data, size);
    match.Run(in);
    return 0;
}
