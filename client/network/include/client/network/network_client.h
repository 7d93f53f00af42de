// The lobby side of the conversation with a game server: connecting with the player's login
// values, room lists, creating and entering rooms, the room's player group, leaving a match,
// the coin rate, the nickname and the lobby chat. It lives on the service hub, so it survives
// every scene load. The connection is polled at the start of each frame and what was sent is
// flushed at its end; sends never wait. Answers are matched to requests only by procedure name
// and the action stored last, so a second request of a kind replaces the first one's action.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/records/configuracao_kavo.h"
#include "engine/component.h"
#include "netlib/net_client.h"
#include "protocol/lobby_calls.h"
#include "protocol/room_props.h"

struct CreateRoomData;
class ViewRegistry;

enum class RoomListKind { Open, Private, Aposta };

// Why the last connection attempt failed: nothing came back (no server, an unreachable or
// unknown address, a lost connection), the server refused the login (its password or the login
// values), it is full, or it speaks another protocol version.
enum class ConnectFailure { NoAnswer, LoginRefused, ServerFull, OtherVersion };

// The signed-in player, as the game server knows them.
struct LobbyIdentity {
    std::string nickname;
    std::int32_t userP = 0;
};

class NetworkClient : public engine::Component {
public:
    using TextAction = std::function<void(const std::string&)>;

    NetworkClient();
    ~NetworkClient() override;

    // Actions stored by the requests below; they stay until replaced.
    std::function<void()> onConnectSucess;
    std::function<void()> onConnectFail;
    TextAction onRequestData;
    TextAction onConnectRoomFail;
    // The player is inside a room's player group, in a match.
    bool isPlaying = false;
    // A connection to a game server is up.
    bool isConnected = false;
    // The room the player was last put into.
    protocol::RoomProps roomData;
    // Set before the failure action runs.
    ConnectFailure lastConnectFailure = ConnectFailure::NoAnswer;

    // Set by the hub: who connects.
    std::function<LobbyIdentity()> identity;
    // Installed by the arena: the team scores and the spawn window, once the player is in the
    // room's group.
    std::function<void(const protocol::to_client::PlayerJoinedGroup&)> onPlayerJoinedGroup;
    // Installed by the main menu's lobby chat; lines arriving in another scene are dropped.
    std::function<void(const protocol::to_client::ReceiveMessage&)> onLobbyMessage;

    // Connects with the login values of `identity` and the profile's nickname colour. The
    // success action runs on every "ConectadoComSucesso"; the failure action when the server
    // cannot be reached, is full, refuses the login, or closes the connection before accepting
    // it. A host name is resolved off the main thread first.
    void Connect(const Host& host, std::function<void()> onSuccess, std::function<void()> onFail);
    void DisconnectFromServer();

    // Stores the receiver and asks for the list; when not connected the receiver gets the empty
    // text at once. A connection lost before the answer also answers with the empty text.
    void GetRoomData(RoomListKind kind, TextAction receiver);
    // The same request for the receiver stored last, only when connected.
    void GetRoomList(RoomListKind kind);

    // The failure action receives the server's "Error" text; without a connection, or with one
    // lost before the answer, it gets "#01" (the room is out of reach) in a later frame.
    void CreateRoom(const CreateRoomData& room, TextAction onFail);
    void ConnectRoom(const protocol::RoomProps& room, TextAction onFail);
    // A private room: the server checks the password ("#03" when it is wrong).
    void ConnectRoom(const protocol::RoomProps& room, const std::string& password,
                     TextAction onFail);
    void ConnectRoom(std::int32_t groupId);
    void ConnectRandomRoom();
    // The arena has been set up from `roomData`.
    void JoinPlayerGroup();
    // Menu music, and leaves the match; the server's answer loads the main menu.
    void AbandonarPartida();
    void SetCoinEvent(std::int32_t coinRate);
    void ChangeNicknameOnServer(const std::string& nickname);
    void NetworkMessage(const std::string& message);

    // The objects the server creates in a room, by their views.
    ViewRegistry& Views();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Session;
    template <class Call>
    void Send(const Call& call);
    void SendRoomRequest(const protocol::to_server::ConnectRoom& request, TextAction onFail);
    void Poll();
    void HandleEvent(const netlib::ClientEvent& event);
    void OnDisconnected(netlib::DisconnectReason reason);
    void FailConnection(ConnectFailure why);

    std::unique_ptr<Session> session_;
};
