/*
 * Shows the rooms of a game server page by page and takes the player from a chosen row to a
 * connection attempt. Opening the window requests the open rooms; the answer fills networkData,
 * and dataIndex, a page number counted from 1, selects the part the rows show. Choosing a row
 * copies its room into roomProps and closes the window, and a password prompt or the attempt
 * itself follows. The prompt, the connecting text and the errors share one notice, so each step
 * closes it before the next one configures it.
 */
#include "client/lobby/network_room_list.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "client/frame/static_components.h"
#include "client/lobby/network_room_slot.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/ui/notice_motor.h"
#include "client/ui/window_animation.h"
#include "engine/button.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "join_check.h"
#include "protocol/names.h"

namespace {

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

}  // namespace

// The rooms are requested from the window's open callback; without a window nothing is requested.
void NetworkRoomList::Open() {
    WindowAnimation* window = _animation.Get();
    if (!window) return;
    window->ExternalOpen(animationParam, [self = engine::HandleOf(*this)] {
        if (self) self->RequestData(RoomListKind::Open);
    });
}

// With no window onClosed is dropped, so a step chained to the closing does not run.
void NetworkRoomList::Close(std::function<void()> onClosed) {
    if (WindowAnimation* window = _animation.Get()) {
        window->ExternalClose(animationParam, std::move(onClosed));
    }
}

// Remembers the kind for Refresh and locks the screen until OnRequestData unlocks it. The client
// keeps one receiver for lists, so a second request made before the answer replaces the first
// one's.
void NetworkRoomList::RequestData(RoomListKind kind) {
    lastKind_ = kind;
    // Before asking: without a connection the answer comes at once, inside the request.
    for (const auto& arrow : _ui.arrowButton) {
        if (engine::Button* b = arrow.Get()) b->interactable = false;
    }
    EnableMenuButtons(false);
    // networkData still holds the previous rooms until the answer comes; resetting the rows also
    // turns their buttons off.
    ClearRows();
    if (engine::Text* status = _ui.statusText.Get()) {
        status->SetText(texts.Get(GetWorld(), "loadingRooms"));
    }
    NetworkClient* client = Client();
    if (!client) {
        // Takes the path of an empty answer, so the menu buttons locked above come back and the
        // status shows "noRooms".
        OnRequestData({});
        return;
    }
    client->GetRoomData(kind, [self = engine::HandleOf(*this)](const std::string& data) {
        if (self) self->OnRequestData(data);
    });
}

void NetworkRoomList::Refresh() {
    RequestData(lastKind_);
}

// An empty text and a list that cannot be parsed end alike, with no rooms and the "noRooms"
// status; only the second is logged. networkData must be settled before ShowPage, which reads it.
void NetworkRoomList::OnRequestData(const std::string& data) {
    networkData.clear();
    if (!data.empty()) {
        auto rooms = protocol::ParseRoomList(data);
        if (rooms) {
            networkData = std::move(rooms.Value());
        } else {
            spdlog::warn("room list from the game server: {}", rooms.Reason());
        }
    }
    ShowPage();
    EnableMenuButtons(true);
    if (engine::Text* status = _ui.statusText.Get()) {
        status->SetText(networkData.empty() ? texts.Get(GetWorld(), "noRooms") : std::string());
    }
}

// Row i shows room PageSize() * (dataIndex - 1) + i. With a page size of 4 and dataIndex 3, first
// is 8; if there are 10 rooms, rows 0 and 1 show rooms 8 and 9 and the rows after them are reset.
void NetworkRoomList::ShowPage() {
    const StaticComponents* hub = StaticComponents::instance.Get();
    const MapList* maps = hub ? hub->mapList : nullptr;
    const size_t first = static_cast<size_t>(PageSize()) * static_cast<size_t>(dataIndex - 1);
    for (size_t i = 0; i < _ui.slotData.size(); ++i) {
        NetworkRoomSlot* slot = _ui.slotData[i].Get();
        if (!slot) continue;
        if (first + i >= networkData.size()) {
            slot->Reset(_ui.defaultIcon);
            continue;
        }
        const NetworkRoomData pair{
            networkData[first + i],
            maps ? maps->GetMapById(networkData[first + i].roomMap) : nullptr};
        // A room on an unknown map is still listed and its row stays usable; it just gets the
        // default icon.
        if (!pair.Map) {
            spdlog::warn("room \"{}\": no map {}", pair.Data.roomName, pair.Data.roomMap);
        }
        slot->Configure(pair.Data, pair.Map ? pair.Map->roomBackground : _ui.defaultIcon);
    }
    // Exactly as many rooms as rows still fit on one page, so the arrows stay off then.
    const bool pages = networkData.size() > _ui.slotData.size();
    for (const auto& arrow : _ui.arrowButton) {
        if (engine::Button* b = arrow.Get()) b->interactable = pages;
    }
}

// Pages wrap at both ends. With 7 rooms and a size of 3, Right on page 2 finds 6 < 7 and goes to
// 3; on page 3 it finds 9 < 7 false and returns to 1.
void NetworkRoomList::ChangeSlot(PageTurn turn) {
    const int rooms = static_cast<int>(networkData.size());
    // Kept at 1 or more because it divides below.
    const int size = std::max(1, PageSize());
    if (turn == PageTurn::Right) {
        dataIndex = dataIndex * size < rooms ? dataIndex + 1 : 1;
    } else if (dataIndex == 1) {
        // Left from the first page goes to the last, rounding up: 7 rooms at size 3 give (7 + 2) /
        // 3 = 3. No rooms give 0, which is raised to 1.
        dataIndex = std::max(1, (rooms + size - 1) / size);
    } else {
        --dataIndex;
    }
    ShowPage();
}

// Turns a row of the current page, counted from 0, into an index in networkData: row 2 on page 2
// with a size of 3 is 2 + 3 = 5.
void NetworkRoomList::SelectSlot(int row) {
    OnSelectRoom(row + PageSize() * (dataIndex - 1));
}

void NetworkRoomList::OnSelectRoom(int index) {
    if (index < 0 || static_cast<size_t>(index) >= networkData.size()) return;
    // Copied, because the window closes first and the password steps come back to this room later,
    // when networkData may have been replaced.
    roomProps = networkData[static_cast<size_t>(index)];
    Close([self = engine::HandleOf(*this)] {
        if (!self) return;
        if (self->roomProps.roomPassword.empty()) {
            self->Connect(self->roomProps);
        } else {
            self->PasswordWindow();
        }
    });
}

// Works on roomProps as OnSelectRoom left it, which lets OnConnectFail ask again for the same room
// after a wrong password. Cancelling closes the notice and then reopens the list, with a new
// request for open rooms.
void NetworkRoomList::PasswordWindow() {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    notice->ConfigureTittle(texts.Get(GetWorld(), "passwordTitle"));
    notice->ConfigureInput(
        texts.Get(GetWorld(), "passwordTip"),
        CustomInputSettings(passwordMaxLetters, passwordMinLetters),
        [self, n = engine::HandleOf(*notice)] {
            if (n) {
                n->Close([self] {
                    if (self) self->Open();
                });
            }
        },
        [self](const std::string& password) {
            if (self) self->OnPassword(password);
        });
    notice->Open();
}

void NetworkRoomList::OnPassword(const std::string& password) {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    // The password is captured by value, since the reference may be gone when the notice has
    // closed. Join gets a pointer to that copy.
    notice->Close([self = engine::HandleOf(*this), password] {
        if (self) self->Join(self->roomProps, &password);
    });
}

void NetworkRoomList::Connect(const protocol::RoomProps& room) {
    Join(room, nullptr);
}

// A null password means the room has none; a non-null one, even if empty, selects the ConnectRoom
// call that sends a password.
void NetworkRoomList::Join(const protocol::RoomProps& room, const std::string* password) {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const Others* others =
        StaticComponents::instance ? StaticComponents::instance->others : nullptr;
    // Checked before the server is asked. If the records are not loaded the text stays empty and
    // the attempt goes on.
    const std::string refusal =
        others ? JoinRefusal(others->GetCharacterTypeWithProperly(room.roomCharacterType),
                             others->GetGameModeWithProperly(room.roomGameMode))
               : std::string();
    if (!refusal.empty()) {
        spdlog::info("room \"{}\" refused the fighter: {}", room.roomName, refusal);
        // The list window was closed when the row was chosen, so dismissing the error has to open
        // it again.
        OnError(texts.Get(GetWorld(), "cannotJoin"), [self = engine::HandleOf(*this)] {
            if (self) self->Open();
        });
        return;
    }
    notice->ConfigureTittle(texts.Get(GetWorld(), "connectingTitle"));
    // The room name comes from another player, so its markup is escaped before it joins the notice
    // text.
    notice->Configure(
        texts.Get(GetWorld(), "connectingToRoom") + engine::EscapeRichText(room.roomName), nullptr,
        nullptr);
    // The pointer is valid only during this call, while the open callback may run later; the text
    // is therefore copied out here.
    std::optional<std::string> typed;
    if (password) typed = *password;
    notice->Open([self = engine::HandleOf(*this), room, typed] {
        NetworkClient* client = Client();
        if (!self || !client) return;
        const auto onFail = [self](const std::string& code) {
            if (self) self->OnConnectFail(code);
        };
        if (typed) {
            client->ConnectRoom(room, *typed, onFail);
        } else {
            client->ConnectRoom(room, onFail);
        }
        self->EnableMenuButtons(false);
        self->ClearRows();
    });
}

// Closes the connecting notice, then shows the reason in it. A wrong password leads back to the
// prompt, other codes to the list.
void NetworkRoomList::OnConnectFail(const std::string& code) {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    const auto self = engine::HandleOf(*this);
    std::string message;
    std::function<void()> then;
    if (code == protocol::kWrongRoomPassword) {
        message = texts.Get(GetWorld(), "wrongPassword");
        then = [self] {
            if (self) self->PasswordWindow();
        };
    } else {
        // Codes other than kWrongRoomPassword and kRoomUnavailable are shown as a full room.
        message = texts.Get(GetWorld(),
                            code == protocol::kRoomUnavailable ? "roomUnavailable" : "roomFull");
        then = [self] {
            if (self) self->Open();
        };
    }
    notice->Close([self, message, then] {
        if (self) self->OnError(message, then);
    });
}

// The action is handed to the notice's Close, so it can configure and open the same notice again,
// as PasswordWindow does.
void NetworkRoomList::OnError(const std::string& message, std::function<void()> action) {
    NoticeMotor* notice = _notice.Get();
    if (!notice) return;
    notice->ConfigureTittle(texts.Get(GetWorld(), "errorTitle"));
    notice->Configure(
        message,
        [n = engine::HandleOf(*notice), action = std::move(action)] {
            if (n) n->Close(action);
        },
        nullptr);
    notice->Open();
}

void NetworkRoomList::EnableMenuButtons(bool usable) {
    for (const auto& button : _ui.menuButton) {
        if (engine::Button* b = button.Get()) b->interactable = usable;
    }
}

// Besides emptying the rows, Reset makes them unselectable until ShowPage configures them again.
void NetworkRoomList::ClearRows() {
    for (const auto& slot : _ui.slotData) {
        if (NetworkRoomSlot* s = slot.Get()) s->Reset(_ui.defaultIcon);
    }
}
