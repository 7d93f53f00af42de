// The other value records of the game protocol: the login values, the initial data of each
// object the server creates (with its template), and a fighter's state record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "netlib/value.h"
#include "protocol/names.h"
#include "protocol/record.h"

namespace protocol {

// Sent with the connection request; the connection password is empty.
struct LoginValues {
    std::string version{kProtocolVersion};
    std::string nickname;
    std::int32_t userP = 0;
    // The game's client sends the empty text; the server shows it as the player's tag.
    std::string tag;
    std::int32_t nicknameColor = 0;
    static constexpr auto Fields() {
        return std::tuple{&LoginValues::version, &LoginValues::nickname, &LoginValues::userP,
                          &LoginValues::tag, &LoginValues::nicknameColor};
    }
    bool operator==(const LoginValues&) const = default;
};

struct RoomObjectData {
    static constexpr std::string_view kTemplate = kRoomTemplate;
    std::int32_t roomId = 0;
    static constexpr auto Fields() { return std::tuple{&RoomObjectData::roomId}; }
    bool operator==(const RoomObjectData&) const = default;
};

struct ChatObjectData {
    static constexpr std::string_view kTemplate = kChatTemplate;
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const ChatObjectData&) const = default;
};

// The network id is the owner's player id, so a client recognises its own kills by its
// connection's id.
struct FighterData {
    static constexpr std::string_view kTemplate = kFighterTemplate;
    std::string playerName;
    std::int32_t networkId = 0;
    std::string team{kNoTeam};
    // As sent in "RespawPlayer".
    std::string announcement;
    std::string upgradeList;
    // The last three: read and ignored by the game's client.
    std::int32_t rank = 0;
    std::string tag;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        return std::tuple{&FighterData::playerName,   &FighterData::networkId,   &FighterData::team,
                          &FighterData::announcement, &FighterData::upgradeList, &FighterData::rank,
                          &FighterData::tag,          &FighterData::colorId};
    }
    bool operator==(const FighterData&) const = default;
};

struct GadgetData {
    static constexpr std::string_view kTemplate = kGadgetTemplate;
    std::int32_t gadgetId = 0;
    static constexpr auto Fields() { return std::tuple{&GadgetData::gadgetId}; }
    bool operator==(const GadgetData&) const = default;
};

// One record of a fighter's state stream, written by its owner.
struct FighterState {
    netlib::Vec3 position;
    netlib::Vec3 velocity;
    // The last animation trigger.
    std::string animation;
    // Life as a fraction of full life.
    float life = 1;
    static constexpr auto Fields() {
        return std::tuple{&FighterState::position, &FighterState::velocity,
                          &FighterState::animation, &FighterState::life};
    }
    bool operator==(const FighterState&) const = default;
};

struct TemplateSpec {
    std::string_view name;
    std::span<const ValueSlot> initialData;
};

// Every template the server creates objects from, in the order of docs/protocol.md.
std::span<const TemplateSpec> Templates();

}  // namespace protocol
