/*
 * Converts rooms to and from JSON by way of three tables, one per value type, that pair each key
 * with a member of RoomProps. Writing and reading walk the same tables, so a row added there
 * serves both directions. Parsed text goes through RoomPropsFromJson to ReadInto, and the first
 * fault ends the work and gains a prefix at each level on its way back.
 */
#include "protocol/room_props.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace protocol {
namespace {

using nlohmann::json;

// One member of the record: its key and where it lives in RoomProps.
struct TextKey {
    const char* key;
    std::string RoomProps::*field;
};
struct NumberKey {
    const char* key;
    std::int32_t RoomProps::*field;
};
struct FlagKey {
    const char* key;
    bool RoomProps::*field;
};

constexpr TextKey kTexts[] = {
    {"N", &RoomProps::roomName},           {"P", &RoomProps::roomPassword},
    {"GM", &RoomProps::roomGameMode},      {"MT", &RoomProps::roomMatch},
    {"CT", &RoomProps::roomCharacterType}, {"GT", &RoomProps::roomGameType},
};
constexpr NumberKey kNumbers[] = {
    {"M", &RoomProps::roomMap},         {"ID", &RoomProps::groupID},
    {"MP", &RoomProps::roomMaxPlayers}, {"CP", &RoomProps::roomCurrentPlayers},
    {"V", &RoomProps::roomApostaValue}, {"DT", &RoomProps::roomDiamondType},
};
constexpr FlagKey kFlags[] = {
    {"CF", &RoomProps::roomCanFly},
    {"G", &RoomProps::roomGadgets},
    {"O", &RoomProps::roomGorvan},
    {"IA", &RoomProps::ignoreAttributes},
    {"R", &RoomProps::reverseTransformation},
};

// Unsigned values are tested on their own because one above the signed 64-bit range would wrap
// when read as signed: 18446744073709551615 would turn into -1 and pass. A number with a fraction
// part, even 3.0, is not an integer to the library and is refused.
bool IsInt32(const json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= INT32_MAX;
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
           value.get<std::int64_t>() <= INT32_MAX;
}

// Returns the first fault in table order, or none. Members read before the fault stay written, so
// the caller must drop the room on failure. Keys that are in no table are ignored.
std::optional<std::string> ReadInto(const json& record, RoomProps& room) {
    for (const TextKey& k : kTexts) {
        if (auto it = record.find(k.key); it != record.end()) {
            // Only an absent key keeps the default. A key that is present with null is a fault,
            // since null is not a string.
            if (!it->is_string()) {
                return std::string("\"") + k.key + "\" is not a text";
            }
            room.*k.field = it->get<std::string>();
        }
    }
    for (const NumberKey& k : kNumbers) {
        if (auto it = record.find(k.key); it != record.end()) {
            if (!IsInt32(*it)) {
                return std::string("\"") + k.key + "\" is not a 32-bit whole number";
            }
            room.*k.field = it->get<std::int32_t>();
        }
    }
    for (const FlagKey& k : kFlags) {
        if (auto it = record.find(k.key); it != record.end()) {
            if (!it->is_boolean()) {
                return std::string("\"") + k.key + "\" is not true or false";
            }
            room.*k.field = it->get<bool>();
        }
    }
    return std::nullopt;
}

}  // namespace

// Copies member by member, outside the key tables, so a new setting needs its own line here.
// groupID and roomCurrentPlayers stay 0 for the caller to fill in.
RoomProps RoomFromCreation(const to_server::CreateRoom& c) {
    RoomProps room;
    room.roomName = c.roomName;
    room.roomPassword = c.roomPassword;
    room.roomMap = c.roomMap;
    room.roomMaxPlayers = c.roomMaxPlayers;
    room.roomGameMode = c.roomGameMode;
    room.roomMatch = c.roomMatch;
    room.roomCharacterType = c.roomCharacterType;
    room.roomCanFly = c.roomCanFly;
    room.roomGadgets = c.roomGadgets;
    room.ignoreAttributes = c.ignoreAttributes;
    room.reverseTransformation = c.reverseTransformation;
    room.roomGorvan = c.roomGorvan;
    room.roomApostaValue = c.roomApostaValue;
    room.roomDiamondType = c.roomDiamondType;
    room.roomGameType = c.roomGameType;
    return room;
}

json RoomPropsToJson(const RoomProps& room) {
    json record = json::object();
    for (const TextKey& k : kTexts) {
        // Only the password row can be skipped. A reader gives a missing "P" the empty default, so
        // an open room survives the round trip unchanged.
        if (k.field != &RoomProps::roomPassword || !room.roomPassword.empty()) {
            record[k.key] = room.*k.field;
        }
    }
    for (const NumberKey& k : kNumbers) {
        record[k.key] = room.*k.field;
    }
    for (const FlagKey& k : kFlags) {
        record[k.key] = room.*k.field;
    }
    return record;
}

base::Result<RoomProps> RoomPropsFromJson(const json& record) {
    // Without this test an array or a number would pass as a room of defaults, because find on a
    // non-object finds nothing.
    if (!record.is_object()) {
        return base::Error{"a room record is a JSON object"};
    }
    RoomProps room;
    if (auto fault = ReadInto(record, room)) {
        return base::Error{"room record: " + *fault};
    }
    return room;
}

base::Result<RoomProps> ParseRoomRecord(std::string_view text) {
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    const json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) {
        return base::Error{"a room record that is not JSON"};
    }
    return RoomPropsFromJson(record);
}

base::Result<std::vector<RoomProps>> ParseRoomList(std::string_view text) {
    std::vector<RoomProps> rooms;
    // Has to come before the parse, as empty text is not valid JSON and would be refused below.
    if (text.empty()) {
        return rooms;
    }
    const json list = json::parse(text, nullptr, false);
    // Also catches malformed text, since a discarded value is not an array.
    if (!list.is_array()) {
        return base::Error{"a room list is a JSON array"};
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto room = RoomPropsFromJson(list[i]);
        if (!room) {
            // One bad record rejects the whole list, with a message such as: room 2: room record:
            // "M" is not a 32-bit whole number.
            return base::Error{"room " + std::to_string(i) + ": " + room.Reason()};
        }
        rooms.push_back(std::move(room).Value());
    }
    return rooms;
}

}  // namespace protocol
