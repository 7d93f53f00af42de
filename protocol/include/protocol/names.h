// The fixed names and codes of the game protocol that both the game client and the server
// speak: the lobby view, the protocol version, object templates, team and match codes, and the
// texts of room refusals and arena log lines.
#pragma once

#include <string_view>

#include "netlib/net_types.h"

namespace protocol {

// The lobby client's view: exists on every connection without a creation.
inline constexpr netlib::ViewId kLobbyView = 1;

// The first login value; a client that sends another is answered "FailedVersion".
inline constexpr std::string_view kProtocolVersion = "1";

// Templates of the objects the server creates in a room.
inline constexpr std::string_view kRoomTemplate = "Room";
inline constexpr std::string_view kChatTemplate = "ChatServer";
inline constexpr std::string_view kFighterTemplate = "Fighter";
inline constexpr std::string_view kGadgetTemplate = "Gadget";

inline constexpr std::string_view kTeamOne = "T1";
inline constexpr std::string_view kTeamTwo = "T2";
inline constexpr std::string_view kNoTeam = "NT";

inline constexpr std::string_view kDeathMatch = "DM";
inline constexpr std::string_view kTeamMatch = "TM";

// Texts of "Error" answers to room requests. The client shows "#01" as "Room unavailable" and
// every other text as "players limit reached".
inline constexpr std::string_view kRoomUnavailable = "#01";
inline constexpr std::string_view kRoomFull = "#02";
inline constexpr std::string_view kWrongRoomPassword = "#03";
inline constexpr std::string_view kInvalidRoom = "#04";
inline constexpr std::string_view kNoRoomSlots = "#05";

// Message codes of "UpdateLog": "#0" shows the arena's "entered" text, any other its "left" text.
inline constexpr std::string_view kEnteredRoom = "#0";
inline constexpr std::string_view kLeftRoom = "#1";

}  // namespace protocol
