/*
 * Takes the player straight into a room named by launch options. ResolveConnectOptions turns the
 * options into a room request or an error, and RegisterConnectScene keeps that request for
 * whenever the scene is loaded. Building the scene creates a ConnectScreen and a RoomRoute on one
 * object; the screen's Start sets the route going. The route then reports back through two
 * callbacks, one for its steps and one for a failure, which the screen shows or hands to the
 * caller's handler.
 */
#include "client/scenes/connect_scene.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.h"
#include "client/content/content_set.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/ui/idioma_config.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "client/ui/ui_builder.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"
#include "engine/world.h"
#include "title_backdrop.h"

namespace scenes {
namespace {

constexpr const char* kTextsFile = "data/lobby_texts.json";

// There is no default case, so a compiler can warn when a new step has no text. The return after
// the switch only serves values outside the enumeration.
const char* StepKey(RouteStep step) {
    switch (step) {
        case RouteStep::Connecting:
            return "routeConnecting";
        case RouteStep::LookingForRoom:
            return "routeLooking";
        case RouteStep::CreatingRoom:
            return "routeCreating";
        case RouteStep::EnteringRoom:
            return "routeEntering";
    }
    return "routeConnecting";
}

// The notice's text: the room list's and the wizard's where they say the same.
const char* FailureKey(RouteFailure failure) {
    switch (failure) {
        case RouteFailure::NoNickname:
            return "routeNoNickname";
        case RouteFailure::ServerUnreachable:
            return "routeUnreachable";
        case RouteFailure::LoginRefused:
            return "routeLoginRefused";
        case RouteFailure::OtherVersion:
            return "routeOtherVersion";
        case RouteFailure::NoSuchRoom:
            return "roomUnavailable";
        case RouteFailure::RoomFull:
            return "roomFull";
        case RouteFailure::WrongPassword:
            return "wrongPassword";
        case RouteFailure::RoomNotCreated:
            return "roomNotCreated";
        case RouteFailure::RoomRulesRefused:
            return "routeRulesRefused";
    }
    // Reached only by a value outside the enumeration, which then reads as an unreachable server.
    return "routeUnreachable";
}

// Shows the route's steps, and a failure in a notice when nobody else takes it.
class ConnectScreen : public engine::Component {
public:
    engine::Handle<engine::Text> statusText;
    engine::Handle<NoticeMotor> notice;
    engine::Handle<RoomRoute> route;
    RouteFailureHandler onFailure;
    TextTable texts;

    void OnStep(RouteStep step) {
        if (engine::Text* status = statusText.Get()) {
            status->SetText(texts.Get(GetWorld(), StepKey(step)));
        }
    }

    // A handler, when given, takes the failure whole: the status and the dialog are left alone.
    // Otherwise the notice's text is chosen by the kind of failure, and `message` is not shown.
    void OnFail(RouteFailure failure, const std::string& message) {
        if (onFailure) {
            onFailure(failure, message);
            return;
        }
        NoticeMotor* dialog = notice.Get();
        // Clears the last step, which would otherwise still read as progress behind the notice.
        if (engine::Text* status = statusText.Get()) status->SetText({});
        if (!dialog) return;
        dialog->ConfigureTittle(texts.Get(GetWorld(), "errorTitle"));
        // The function passed here loads the start scene, and does nothing if the screen is gone
        // by then.
        dialog->Configure(texts.Get(GetWorld(), FailureKey(failure)), nullptr,
                          [self = engine::HandleOf(*this)] {
                              if (self) self->GetWorld().LoadScene(kStartIndex);
                          });
        dialog->Open();
    }

protected:
    // The route starts here and not while the scene is being built, so its request and both
    // callbacks are in place before the first step is reported.
    void Start() override {
        if (RoomRoute* r = route.Get()) r->Go();
    }
};

// The request and handler are copied into the components, so the caller's own stay unchanged and
// the same scene can be built again from them.
void BuildConnectScene(engine::World& world, const content::ContentSet& content,
                       const RoomRequest& request, const RouteFailureHandler& onFailure) {
    using namespace menu_style;
    StaticComponents::Instance(world);
    world.CreateObject("Main Camera").AddComponent<engine::Camera>().background = kBackdrop;
    engine::GameObject& root = world.CreateObject("Connect Canvas");
    root.AddComponent<engine::Canvas>();
    const TextTable texts = TextTable::Load(kTextsFile);
    UiBuilder b(world, texts);
    BuildTitleBackdrop(b, root, content.configuracaoKavo, {0, 190}, 420);

    engine::Text& where = b.PlainLabel(b.Box("Connect Room", root, {0, -90}, {1600, 100}), "Text",
                                       64, engine::TextAnchor::MiddleCenter);
    where.fontStyle = engine::FontStyle::Bold;
    where.SetText(
        fmt::format("{}  -  {}:{}", request.room, request.server.ipToConnect, request.server.port));
    engine::Text& status = b.PlainLabel(b.Box("Connect Status", root, {0, -210}, {1600, 80}),
                                        "Text", 42, engine::TextAnchor::MiddleCenter, kMutedText);

    auto& screen = root.AddComponent<ConnectScreen>();
    screen.statusText = engine::HandleOf(status);
    screen.notice = engine::HandleOf(BuildNoticeDialog(world));
    screen.onFailure = onFailure;
    screen.texts = texts;
    auto& route = root.AddComponent<RoomRoute>();
    route.request = request;
    // The route calls the screen and the screen holds the route, each through a handle, so neither
    // keeps the other alive or calls one that has been destroyed.
    route.onStep = [s = engine::HandleOf(screen)](RouteStep step) {
        if (s) s->OnStep(step);
    };
    route.onFail = [s = engine::HandleOf(screen)](RouteFailure failure, const std::string& text) {
        if (s) s->OnFail(failure, text);
    };
    screen.route = engine::HandleOf(route);
    root.AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
}

// Both limits are allowed lengths: with 3 and 12, texts of 3 and 12 letters pass while 2 and 13 do
// not. Letters are code points, not bytes.
bool Fits(const std::string& text, const LetterLimits& limits) {
    const size_t letters = base::CountCodePoints(text);
    return letters >= static_cast<size_t>(limits.minLetters) &&
           letters <= static_cast<size_t>(limits.maxLetters);
}

// The offered entry with that code, or null.
template <class Rule>
const Rule* Offered(const std::vector<const Rule*>& offer, const std::string& code) {
    // The offer may hold null entries, which are skipped. If two entries share a code, the first
    // is taken.
    const auto found = std::find_if(offer.begin(), offer.end(), [&](const Rule* rule) {
        return rule && rule->properly == code;
    });
    return found == offer.end() ? nullptr : *found;
}

// Lists the codes for an error message, as in "a, b". Null entries add no separator, and an empty
// offer gives an empty string.
template <class Rule>
std::string Codes(const std::vector<const Rule*>& offer) {
    std::string codes;
    for (const Rule* rule : offer) {
        if (rule) codes += (codes.empty() ? "" : ", ") + rule->properly;
    }
    return codes;
}

}  // namespace

// The checks run in order and the first failure is returned, with a message that names the option
// to change. The result keeps pointers into the content when a room is to be created, so the
// content must outlive the request.
base::Result<RoomRequest> ResolveConnectOptions(const content::ContentSet& content,
                                                const ConnectOptions& options) {
    const SignInSettings& signIn = content.signIn;
    const CreateRoomPreset& preset = content.lobby.createRoom;
    RoomRequest request;
    request.server = options.server;
    request.room = options.room;
    request.password = options.password;
    request.nickname = options.nickname;
    // An empty nickname is accepted here; only one that was given is measured. The limits are
    // passed as maximum, then minimum.
    if (!options.nickname.empty() &&
        !Fits(options.nickname, {signIn.nicknameMaxLetters, signIn.nicknameMinLetters})) {
        return base::Error{fmt::format("--nickname: a nickname has {} to {} letters",
                                       signIn.nicknameMinLetters, signIn.nicknameMaxLetters)};
    }
    if (options.room.empty()) return base::Error{"--room or --create: the room has no name"};
    // Without a map to create on, the request is to join an existing room. The length rules for
    // new rooms are not applied to its name or password, and `create` stays empty.
    if (!options.createOnMap) return request;

    if (!Fits(options.room, preset.roomName)) {
        return base::Error{fmt::format("--create: a room name has {} to {} letters",
                                       preset.roomName.minLetters, preset.roomName.maxLetters)};
    }
    // A room may be created without a password, so only a given one is measured.
    if (!options.password.empty() && !Fits(options.password, preset.roomPassword)) {
        return base::Error{fmt::format("--password: a room password has {} to {} letters",
                                       preset.roomPassword.minLetters,
                                       preset.roomPassword.maxLetters)};
    }
    CreateRoomData room;
    room.map = content.mapList.GetMapById(*options.createOnMap);
    if (!room.map) return base::Error{fmt::format("--map: no map {}", *options.createOnMap)};
    // The code must match an entry of the preset exactly. On failure the message lists the codes
    // that would have been accepted.
    room.gameModeProperty = Offered(preset.gameData, options.mode);
    if (!room.gameModeProperty) {
        return base::Error{fmt::format("--mode: \"{}\" is not one of the game modes ({})",
                                       options.mode, Codes(preset.gameData))};
    }
    room.matchProperty = Offered(preset.matchData, options.match);
    if (!room.matchProperty) {
        return base::Error{fmt::format("--match: \"{}\" is not one of the match kinds ({})",
                                       options.match, Codes(preset.matchData))};
    }
    // These values come from the authored preset and not from the options, so a gap here is a
    // content error that stops the program instead of being reported as a bad option.
    CHECK(!preset.characterData.empty() && preset.gameType);
    room.characterProperty = preset.characterData[static_cast<size_t>(preset.characterIndex)];
    room.gameTypeProperty = preset.gameType;
    // The number of players follows from the chosen map and is not an option of its own.
    room.playerCount = room.map->playerQuantity;
    request.create = room;
    return request;
}

void RegisterConnectScene(engine::World& world, const content::ContentSet& content,
                          RoomRequest request, RouteFailureHandler onFailure) {
    // The content is captured by reference and must outlive the world, as the scene may be built
    // at any later time. The request and the handler are moved into the function, which owns them
    // from then on.
    world.RegisterScene(
        kConnect, kConnectBuildIndex,
        [&content, request = std::move(request), onFailure = std::move(onFailure)](
            engine::World& w) { BuildConnectScene(w, content, request, onFailure); });
}

}  // namespace scenes
