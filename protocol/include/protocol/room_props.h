// The room record: a JSON object with short member names, sent in room lists and when a player
// is put into a room.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "protocol/lobby_calls.h"

namespace protocol {

struct RoomProps {
    std::string roomName;                 // "N"
    std::string roomPassword;             // "P": empty for an open room
    std::string roomGameMode;             // "GM"
    std::string roomMatch;                // "MT"
    std::string roomCharacterType;        // "CT"
    std::int32_t roomMap = 0;             // "M"
    std::int32_t groupID = 0;             // "ID": the argument of "ConnectRoom"
    std::int32_t roomMaxPlayers = 0;      // "MP"
    std::int32_t roomCurrentPlayers = 0;  // "CP"
    bool roomCanFly = false;              // "CF"
    bool roomGadgets = false;             // "G"
    bool roomGorvan = false;              // "O"
    std::string roomGameType;             // "GT"
    std::int32_t roomApostaValue = 0;     // "V": bet stake
    std::int32_t roomDiamondType = 0;     // "DT": currency of the stake
    bool ignoreAttributes = false;        // "IA"
    bool reverseTransformation = false;   // "R"

    bool operator==(const RoomProps&) const = default;
};

// The settings a "CreateRoom" asks for; the identity and the player count are the server's.
RoomProps RoomFromCreation(const to_server::CreateRoom& creation);

// Every member; "P" only when the password is not empty.
nlohmann::json RoomPropsToJson(const RoomProps& room);
// Every member is optional and a missing one reads as empty, 0 or false; a member of the wrong
// type, or a number outside 32 bits, is an error naming its key.
base::Result<RoomProps> RoomPropsFromJson(const nlohmann::json& record);
base::Result<RoomProps> ParseRoomRecord(std::string_view text);
// A JSON array of records; the empty text is an empty list.
base::Result<std::vector<RoomProps>> ParseRoomList(std::string_view text);

}  // namespace protocol
