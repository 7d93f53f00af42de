/*
 * Runs the connection to a game server and the lobby traffic on it. Connect stores the login and
 * starts a host lookup; Poll, hooked to the start of each frame, opens the connection once the
 * address is known and handles arriving events, and a second hook flushes the sends at the frame's
 * end. Lobby procedures go through a table filled in the constructor, while those of other views
 * go to the ViewRegistry. Pending flags in the Session let a lost connection answer the requests
 * still waiting. Being connected and being accepted are separate steps, and awaitingWelcome spans
 * the time between them.
 */
#include "client/network/network_client.h"

#include "client/network/view_registry.h"

#include <spdlog/spdlog.h>

#include <variant>

#include "base/check.h"
#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/records/create_room_data.h"
#include "client/records/map_list.h"
#include "client/records/match_rules.h"
#include "client/stores/user_data.h"
#include "client/ui/sound_manager.h"
#include "engine/world.h"
#include "host_resolver.h"
#include "protocol/object_data.h"
#include "protocol/procedure_table.h"
#include "protocol/send.h"

namespace {

namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

using LobbyTable = protocol::ProcedureTable<protocol::Direction::ToClient, NetworkClient&>;

// Joins several lambdas into one visitor for std::visit. Overload resolution picks the lambda by
// event type, and a generic one takes the types that no other names.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Clang before 17 deduces no aggregate's template arguments by itself.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

ts::CreateRoom CreateRoomCall(const CreateRoomData& room) {
    // All five choices must have been made, since each pointer is dereferenced below.
    CHECK(room.map && room.gameTypeProperty && room.gameModeProperty && room.matchProperty &&
          room.characterProperty);
    ts::CreateRoom call;
    call.roomName = room.name;
    call.roomPassword = room.password;
    call.roomMap = room.map->id;
    call.roomMaxPlayers = room.playerCount;
    call.roomGameMode = room.gameModeProperty->properly;
    call.roomMatch = room.matchProperty->properly;
    call.roomCharacterType = room.characterProperty->properly;
    call.roomCanFly = room.canFly;
    call.roomGadgets = room.useGadget;
    call.ignoreAttributes = room.ignoreAttribute;
    call.reverseTransformation = room.reverseTransformation;
    // The game's own rooms never allow giant apes and never carry a bet.
    call.roomGorvan = false;
    call.roomApostaValue = 0;
    call.roomDiamondType = 0;
    call.roomGameType = room.gameTypeProperty->properly;
    return call;
}

// Null without a hub or without a profile in it, so callers test the result.
UserData* Profile() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->UserData.Get() : nullptr;
}

SoundManager* Sound() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->soundManager.Get() : nullptr;
}

void StoreCoinRate(std::int32_t rate) {
    if (UserData* profile = Profile()) profile->CoinRate(rate);
}

}  // namespace

// The order of the first two members matters: the registry is built on the connection and keeps a
// reference to it, so the connection has to be constructed before it and destroyed after it.
struct NetworkClient::Session {
    netlib::NetClient connection;
    std::shared_ptr<ViewRegistry> views = std::make_shared<ViewRegistry>(connection);
    HostResolver resolver;
    Host host;
    netlib::Values loginValues;
    LobbyTable table;
    // Connected, but the server has not yet accepted the login.
    bool awaitingWelcome = false;
    // The server answered the login with "FailedVersion".
    bool otherVersion = false;
    // Requests whose answer has not come: a lost connection answers them.
    bool listPending = false;
    // Raised only while connected. An Error, a ConnectedToRoom or a disconnect lowers it.
    bool roomPending = false;
    // A room request made without a connection, answered at the start of the next frame so the
    // requester is never called back from inside its own request.
    bool refuseRoomRequest = false;
    int beginFrameHook = 0;
    int endFrameHook = 0;

    std::string Address() const { return host.ipToConnect + ":" + std::to_string(host.port); }
};

// The handlers receive the client as an argument instead of capturing it: HandleEvent passes *this
// to Dispatch. They therefore run inside Poll, at the start of a frame.
NetworkClient::NetworkClient() : session_(std::make_unique<Session>()) {
    LobbyTable& table = session_->table;
    table.On<tc::ConectadoComSucesso>([](NetworkClient& self, const tc::ConectadoComSucesso& call) {
        StoreCoinRate(call.coinRate);
        // The ConnectedEvent has already set this. What the welcome changes is awaitingWelcome:
        // once it is down, a disconnect is no longer reported as a failed login.
        self.isConnected = true;
        self.session_->awaitingWelcome = false;
        if (self.onConnectSucess) self.onConnectSucess();
    });
    // Only noted here; OnDisconnected turns the flag into ConnectFailure::OtherVersion.
    table.On<tc::FailedVersion>([](NetworkClient& self, const tc::FailedVersion&) {
        // The server closes the connection next, which fails the attempt.
        self.session_->otherVersion = true;
        spdlog::warn("game server {} speaks another protocol version", self.session_->Address());
    });
    table.On<tc::Error>([](NetworkClient& self, const tc::Error& call) {
        // Lowered so that a later disconnect does not report a second failure for the same
        // request.
        self.session_->roomPending = false;
        if (self.onConnectRoomFail) self.onConnectRoomFail(call.text);
    });
    table.On<tc::ServerList>([](NetworkClient& self, const tc::ServerList& call) {
        self.session_->listPending = false;
        if (self.onRequestData) self.onRequestData(call.roomList);
    });
    table.On<tc::ConnectedToRoom>([](NetworkClient& self, const tc::ConnectedToRoom& call) {
        self.session_->roomPending = false;
        // Parsed before any scene change: a record that cannot be read leaves the client in its
        // current scene, and the requester is told that the room is unavailable.
        auto room = protocol::ParseRoomRecord(call.roomRecord);
        if (!room) {
            spdlog::error("room record from {}: {}", self.session_->Address(), room.Reason());
            if (self.onConnectRoomFail) {
                self.onConnectRoomFail(std::string(protocol::kRoomUnavailable));
            }
            return;
        }
        self.roomData = room.Value();
        self.GetWorld().LoadScene(scenes::kMultiplayer);
    });
    table.On<tc::PlayerJoinedGroup>([](NetworkClient& self, const tc::PlayerJoinedGroup& call) {
        // From here until the match is left, a lost connection leads back to the start scene.
        self.isPlaying = true;
        // Where a match begins: bug reports and the end-to-end runs read it.
        spdlog::info("in the group of room {} '{}' (team scores {} : {})", self.roomData.groupID,
                     self.roomData.roomName, call.scoreTeamOne, call.scoreTeamTwo);
        if (self.onPlayerJoinedGroup) self.onPlayerJoinedGroup(call);
    });
    // A server that ends the match gets the same reply as a player's own wish to leave; the scene
    // changes only with the callback procedure below.
    table.On<tc::AbandonarPartida>(
        [](NetworkClient& self, const tc::AbandonarPartida&) { self.AbandonarPartida(); });
    table.On<tc::AbandonarPartidaCallback>(
        [](NetworkClient& self, const tc::AbandonarPartidaCallback&) {
            // Lowered before the lobby scene is loaded, so that a disconnect from now on is not
            // handled as a match cut short.
            self.isPlaying = false;
            self.GetWorld().Routines().StopAll();
            self.GetWorld().LoadScene(scenes::kGame);
        });
    table.On<tc::CoinEventFeedback>([](NetworkClient&, const tc::CoinEventFeedback& call) {
        StoreCoinRate(call.coinRate);
        spdlog::info("valor modificado");
    });
    table.On<tc::ReceiveMessage>([](NetworkClient& self, const tc::ReceiveMessage& call) {
        // Messages that arrive in any scene but the lobby's are dropped.
        if (self.GetWorld().ActiveScene().name == scenes::kGame && self.onLobbyMessage) {
            self.onLobbyMessage(call);
        }
    });
    table.On<tc::GetServerInfos>([](NetworkClient&, const tc::GetServerInfos& call) {
        spdlog::info("Player Count: {}", call.playerCount);
        spdlog::info("Room Count: {}", call.roomCount);
    });
    table.On<tc::ObjectCount>([](NetworkClient&, const tc::ObjectCount& call) {
        spdlog::info("Object Count: {}", call.count);
    });
    table.On<tc::DebugList>(
        [](NetworkClient&, const tc::DebugList& call) { spdlog::info("{}", call.text); });
}

NetworkClient::~NetworkClient() = default;

void NetworkClient::Awake() {
    engine::World& world = GetWorld();
    // Arriving events are handled before the frame's own work, and calls queued during the frame
    // leave together at its end. Both hooks capture this object, so OnDestroy has to remove them.
    session_->beginFrameHook = world.AddHook(engine::FramePhase::BeginFrame, [this] { Poll(); });
    session_->endFrameHook =
        world.AddHook(engine::FramePhase::EndFrame, [this] { session_->connection.Flush(); });
}

void NetworkClient::OnDestroy() {
    GetWorld().RemoveHook(session_->beginFrameHook);
    GetWorld().RemoveHook(session_->endFrameHook);
    session_->resolver.Cancel();
    session_->connection.Disconnect();
}

// The callbacks are stored first because a bad port calls onFail before this returns. Otherwise
// the outcome comes from a later Poll, and onSuccess waits for the server's welcome, not just for
// the connection.
void NetworkClient::Connect(const Host& host, std::function<void()> onSuccess,
                            std::function<void()> onFail) {
    onConnectSucess = std::move(onSuccess);
    onConnectFail = std::move(onFail);
    Session& s = *session_;
    s.host = host;
    s.awaitingWelcome = false;
    s.otherVersion = false;
    protocol::LoginValues login;
    // Without an identity source the login keeps its default nickname and userP.
    if (identity) {
        LobbyIdentity who = identity();
        login.nickname = std::move(who.nickname);
        login.userP = who.userP;
    }
    if (UserData* profile = Profile()) login.nicknameColor = profile->NicknameColor();
    s.loginValues = protocol::ToValues(login);
    // Checked before Poll narrows the port to 16 bits, where 65616 would wrap to 80 and reach a
    // different port.
    if (host.port < 1 || host.port > 65535) {
        spdlog::error("game server {}: no such port", s.Address());
        // A lookup from an earlier Connect may still be running; its address would otherwise be
        // used with this host's port.
        s.resolver.Cancel();
        FailConnection(ConnectFailure::NoAnswer);
        return;
    }
    // Replaces a lookup still running, so the latest Connect wins.
    s.resolver.Start(host.ipToConnect);
}

void NetworkClient::DisconnectFromServer() {
    session_->resolver.Cancel();
    // Lowered before the disconnect, so that an event following from it is not taken for a failed
    // login and onConnectFail stays quiet.
    session_->awaitingWelcome = false;
    session_->connection.Disconnect();
}

// Without a connection the receiver gets an empty list within this call. Otherwise it is called
// from Poll, with the server's list or, if the connection is lost first, with an empty one.
void NetworkClient::GetRoomData(RoomListKind kind, TextAction receiver) {
    onRequestData = std::move(receiver);
    if (!session_->connection.IsConnected()) {
        if (onRequestData) onRequestData(std::string());
        return;
    }
    GetRoomList(kind);
}

void NetworkClient::GetRoomList(RoomListKind kind) {
    if (!session_->connection.IsConnected()) return;
    // The answer goes to the receiver stored by the last GetRoomData, since this method takes
    // none.
    session_->listPending = true;
    switch (kind) {
        case RoomListKind::Open:
            Send(ts::OpenServerList{});
            break;
        case RoomListKind::Private:
            Send(ts::PrivateServerList{});
            break;
        case RoomListKind::Aposta:
            Send(ts::BetServerList{});
            break;
    }
}

void NetworkClient::CreateRoom(const CreateRoomData& room, TextAction onFail) {
    onConnectRoomFail = std::move(onFail);
    if (!session_->connection.IsConnected()) {
        session_->refuseRoomRequest = true;
        return;
    }
    session_->roomPending = true;
    Send(CreateRoomCall(room));
}

void NetworkClient::ConnectRoom(const protocol::RoomProps& room, TextAction onFail) {
    SendRoomRequest(ts::ConnectRoom{room.groupID, std::nullopt}, std::move(onFail));
}

void NetworkClient::ConnectRoom(const protocol::RoomProps& room, const std::string& password,
                                TextAction onFail) {
    SendRoomRequest(ts::ConnectRoom{room.groupID, password}, std::move(onFail));
}

// Takes no callback, so a failure goes to the one left by the last request that had one. The flag
// follows the connection, because only a live one can later bring an answer or a disconnect to
// lower it.
void NetworkClient::ConnectRoom(std::int32_t groupId) {
    session_->roomPending = session_->connection.IsConnected();
    Send(ts::ConnectRoom{groupId, std::nullopt});
}

void NetworkClient::ConnectRandomRoom() {
    session_->roomPending = session_->connection.IsConnected();
    Send(ts::ConnectRandomRoom{});
}

void NetworkClient::JoinPlayerGroup() {
    Send(ts::JoinPlayerToGroup{});
}

// Only asks to leave: isPlaying and the scene stay as they are until the server replies with
// AbandonarPartidaCallback.
void NetworkClient::AbandonarPartida() {
    if (SoundManager* sound = Sound()) sound->SetMenuSound();
    Send(ts::AbandonarPartida{});
}

void NetworkClient::SetCoinEvent(std::int32_t coinRate) {
    Send(ts::SetCoinRate{coinRate});
}

void NetworkClient::ChangeNicknameOnServer(const std::string& nickname) {
    if (isConnected) Send(ts::ChangeNickname{nickname});
}

void NetworkClient::NetworkMessage(const std::string& message) {
    Send(ts::ServerMessage{message});
}

ViewRegistry& NetworkClient::Views() {
    return *session_->views;
}

// Sends on the lobby view. Only a broken limit is logged; other results pass silently, so requests
// that owe their caller an answer test the connection before they come here.
template <class Call>
void NetworkClient::Send(const Call& call) {
    const netlib::SendResult sent =
        protocol::Send(session_->connection, protocol::kLobbyView, call);
    if (sent == netlib::SendResult::InvalidMessage) {
        spdlog::error("'{}' not sent: an argument breaks a limit of the wire",
                      protocol::NameOf<Call>);
    }
}

void NetworkClient::SendRoomRequest(const ts::ConnectRoom& request, TextAction onFail) {
    onConnectRoomFail = std::move(onFail);
    if (!session_->connection.IsConnected()) {
        session_->refuseRoomRequest = true;
        return;
    }
    session_->roomPending = true;
    Send(request);
}

// One frame's network work, in a fixed order: the refusal held over from an earlier request, then
// a finished host lookup, then the connection's events.
void NetworkClient::Poll() {
    Session& s = *session_;
    // The flag is lowered before the callback runs, so a callback that asks for a room again can
    // raise it anew for the next frame.
    if (std::exchange(s.refuseRoomRequest, false) && onConnectRoomFail) {
        onConnectRoomFail(std::string(protocol::kRoomUnavailable));
    }
    if (auto address = s.resolver.Poll()) {
        if (!address->Ok()) {
            spdlog::warn("game server {}: {}", s.Address(), address->Reason());
            FailConnection(ConnectFailure::NoAnswer);
        } else {
            // Only starts the attempt; its outcome arrives as a ConnectedEvent or a
            // ConnectFailedEvent in the loop below.
            s.connection.Connect(address->Value(), static_cast<std::uint16_t>(s.host.port), "",
                                 s.loginValues);
        }
    }
    for (const netlib::ClientEvent& event : s.connection.Poll()) {
        HandleEvent(event);
    }
}

// Connection events change the client's own state, procedures are split by view between the lobby
// table and the registry, and the remaining event types fall to the generic lambda and go to the
// registry.
void NetworkClient::HandleEvent(const netlib::ClientEvent& event) {
    Session& s = *session_;
    std::visit(Overloaded{
                   [&](const netlib::ConnectedEvent&) {
                       isConnected = true;
                       // The login is not accepted yet, so onConnectSucess is left to the
                       // ConectadoComSucesso handler.
                       s.awaitingWelcome = true;
                   },
                   [&](const netlib::ConnectFailedEvent& failed) {
                       ConnectFailure why = ConnectFailure::NoAnswer;
                       // The failure kind is tested before the answer, so a full server is
                       // reported as such whatever its answer says. What matches neither test
                       // stays NoAnswer.
                       if (failed.kind == netlib::ConnectFailure::LimitedPlayers) {
                           why = ConnectFailure::ServerFull;
                       } else if (failed.answer == netlib::ServerAnswer::Refused) {
                           why = ConnectFailure::LoginRefused;
                       }
                       spdlog::warn("cannot connect to the game server {}: {}", s.Address(),
                                    why == ConnectFailure::ServerFull     ? "the server is full"
                                    : why == ConnectFailure::LoginRefused ? "it refused the login"
                                                                          : "no answer");
                       FailConnection(why);
                   },
                   [&](const netlib::DisconnectedEvent& disconnected) {
                       OnDisconnected(disconnected.reason);
                   },
                   [&](const netlib::RpcEvent& rpc) {
                       if (rpc.view != protocol::kLobbyView) {
                           s.views->Route(event);
                           return;
                       }
                       const protocol::Dispatched result =
                           s.table.Dispatch(protocol::ViewKind::Lobby, rpc, *this);
                       if (result.outcome != protocol::DispatchOutcome::Handled) {
                           spdlog::warn("from the game server: {}", result.reason);
                       }
                   },
                   [&](const auto&) { s.views->Route(event); },
               },
               event);
}

void NetworkClient::OnDisconnected(netlib::DisconnectReason reason) {
    // A redirect leaves isConnected, the pending requests and the scene untouched.
    if (reason == netlib::DisconnectReason::Redirecting) return;
    Session& s = *session_;
    isConnected = false;
    // The connection ended between ConnectedEvent and the welcome, so the running Connect has
    // failed. A noted FailedVersion decides the reason first; after that a lost connection counts
    // as no answer and any other close as a refused login.
    if (s.awaitingWelcome) {
        s.awaitingWelcome = false;
        spdlog::warn("the game server {} closed the connection before accepting the login",
                     s.Address());
        if (s.otherVersion) {
            FailConnection(ConnectFailure::OtherVersion);
        } else {
            FailConnection(reason == netlib::DisconnectReason::LostConnection
                               ? ConnectFailure::NoAnswer
                               : ConnectFailure::LoginRefused);
        }
    }
    // Each flag is lowered before its callback runs, so a waiting request hears of the loss once.
    if (std::exchange(s.listPending, false) && onRequestData) onRequestData(std::string());
    if (std::exchange(s.roomPending, false) && onConnectRoomFail) {
        onConnectRoomFail(std::string(protocol::kRoomUnavailable));
    }
    const std::string& scene = GetWorld().ActiveScene().name;
    // A match cut short returns to the start scene whatever scene is active, so this comes before
    // the tests by name. The lobby stays open without a connection, kLoja also returns to the
    // start, and other scenes are left alone.
    if (isPlaying) {
        isPlaying = false;
        GetWorld().LoadScene(scenes::kStartIndex);
    } else if (scene == scenes::kGame) {
        return;
    } else if (scene == scenes::kLoja) {
        GetWorld().LoadScene(scenes::kStartIndex);
    } else if (reason == netlib::DisconnectReason::Disconnected) {
        spdlog::info("Disconnected");
    }
}

void NetworkClient::FailConnection(ConnectFailure why) {
    // Stored before the callback, which takes no argument and can read the reason only from here.
    lastConnectFailure = why;
    if (onConnectFail) onConnectFail();
}
