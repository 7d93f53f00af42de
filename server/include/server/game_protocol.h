// Names both the game client and the server use: the lobby view, object templates, team codes
// and the error texts of room requests.
#pragma once

#include <string_view>

#include "netlib/net_types.h"

namespace server {

// The lobby client's view: exists on every connection without a creation.
inline constexpr netlib::ViewId kLobbyView = 1;

inline constexpr std::string_view kProtocolVersion = "1";

inline constexpr std::string_view kRoomTemplate = "Room";
inline constexpr std::string_view kChatTemplate = "ChatServer";
inline constexpr std::string_view kFighterTemplate = "Fighter";
inline constexpr std::string_view kGadgetTemplate = "Gadget";

inline constexpr std::string_view kTeamOne = "T1";
inline constexpr std::string_view kTeamTwo = "T2";
inline constexpr std::string_view kNoTeam = "NT";
inline constexpr std::string_view kTeamMatch = "TM";

// Texts of "Error" answers to room requests.
inline constexpr std::string_view kRoomUnavailable = "#01";
inline constexpr std::string_view kRoomFull = "#02";
inline constexpr std::string_view kWrongRoomPassword = "#03";
inline constexpr std::string_view kInvalidRoom = "#04";
inline constexpr std::string_view kNoRoomSlots = "#05";

// Codes of "UpdateLog".
inline constexpr std::string_view kEnteredRoom = "#0";
inline constexpr std::string_view kLeftRoom = "#1";

}  // namespace server
