// The room list window of the main menu: the rooms the game server offers, one page at a time,
// by list kind (open, private, bet). A room is entered directly when open, after a password
// prompt when private; the game server checks the password, and a wrong one brings the prompt
// back. A refused entry shows why and opens the list again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/network/network_client.h"
#include "client/ui/text_table.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "protocol/room_props.h"

class Map;
class NetworkRoomSlot;
class NoticeMotor;
class WindowAnimation;

namespace engine {
class Button;
class Text;
}  // namespace engine

// A room paired with its map, handed from the window to a row.
struct NetworkRoomData {
    protocol::RoomProps Data;
    const ::Map* Map = nullptr;
};

enum class PageTurn { Left, Right };

class NetworkRoomList : public engine::Component {
public:
    struct UI {
        // The rows of one page, in order; their count is the page size.
        std::vector<engine::Handle<NetworkRoomSlot>> slotData;
        std::vector<engine::Handle<engine::Button>> arrowButton;
        // List kinds, refresh and close.
        std::vector<engine::Handle<engine::Button>> menuButton;
        // "Loading..", "No rooms", or nothing while rooms show.
        engine::Handle<engine::Text> statusText;
        // The picture of an empty row: a sprite name.
        std::string defaultIcon;
    };

    UI _ui;
    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> animationParam = std::make_shared<WindowParam>();
    engine::Handle<NoticeMotor> _notice;
    std::vector<protocol::RoomProps> networkData;
    // The page shown, from 1; a new list keeps it.
    int dataIndex = 1;
    protocol::RoomProps roomProps;
    TextTable texts;
    // The password prompt's letter limits.
    int passwordMaxLetters = 5;
    int passwordMinLetters = 3;

    // Opens the window and, once it has opened, asks for the open rooms.
    void Open();
    void Close(std::function<void()> onClosed = {});
    void RequestData(RoomListKind kind);
    // The last kind asked for, again.
    void Refresh();
    void OnRequestData(const std::string& data);
    void ChangeSlot(PageTurn turn);
    // A row's press: the room shown in that row.
    void SelectSlot(int row);
    void OnSelectRoom(int index);
    void PasswordWindow();
    void OnPassword(const std::string& password);
    void Connect(const protocol::RoomProps& room);
    void OnConnectFail(const std::string& code);
    void OnError(const std::string& message, std::function<void()> action);

    int PageSize() const { return static_cast<int>(_ui.slotData.size()); }

private:
    void ShowPage();
    void EnableMenuButtons(bool usable);
    void ClearRows();
    // Sends the entry request behind the "Connecting" notice; no password for an open room.
    void Join(const protocol::RoomProps& room, const std::string* password);

    RoomListKind lastKind_ = RoomListKind::Open;
};
