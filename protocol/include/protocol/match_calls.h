// The procedures inside a match: on the room object (respawn, deaths, kill and event log, chat),
// on each fighter, on gadgets and on the chat object.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "protocol/procedure.h"

namespace protocol {

namespace to_server {

// Asks for a new fighter; the server answers with its network creation on every client.
struct RespawPlayer {
    static constexpr Procedure kProcedure{"RespawPlayer", ViewKind::RoomObject,
                                          Direction::ToServer};
    // JSON player announcement and upgrade list; the server passes both on unread.
    std::string announcement;
    std::string upgradeList;
    std::int32_t rank = 0;
    // Always 0 from the game's client.
    std::int32_t reserved = 0;
    static constexpr auto Fields() {
        return std::tuple{&RespawPlayer::announcement, &RespawPlayer::upgradeList,
                          &RespawPlayer::rank, &RespawPlayer::reserved};
    }
    bool operator==(const RespawPlayer&) const = default;
};

// The sender's fighter was defeated by the fighter with that network id (its own id, or 0, for
// a fall).
struct Death {
    static constexpr Procedure kProcedure{"Death", ViewKind::RoomObject, Direction::ToServer};
    std::int32_t killerId = 0;
    static constexpr auto Fields() { return std::tuple{&Death::killerId}; }
    bool operator==(const Death&) const = default;
};

struct UpdateChat {
    static constexpr Procedure kProcedure{"UpdateChat", ViewKind::RoomObject, Direction::ToServer};
    std::string message;
    static constexpr auto Fields() { return std::tuple{&UpdateChat::message}; }
    bool operator==(const UpdateChat&) const = default;
};

// Sent by the owner on its own fighter's view.
struct ExternalEnergy {
    static constexpr Procedure kProcedure{"ExternalEnergy", ViewKind::Fighter, Direction::ToServer};
    float amount = 0;
    static constexpr auto Fields() { return std::tuple{&ExternalEnergy::amount}; }
    bool operator==(const ExternalEnergy&) const = default;
};

struct NetworkSpecial {
    static constexpr Procedure kProcedure{"NetworkSpecial", ViewKind::Fighter, Direction::ToServer};
    float energyBefore = 0;
    std::int32_t techniquePosition = 0;
    static constexpr auto Fields() {
        return std::tuple{&NetworkSpecial::energyBefore, &NetworkSpecial::techniquePosition};
    }
    bool operator==(const NetworkSpecial&) const = default;
};

// 1 faces right, -1 left.
struct Flip {
    static constexpr Procedure kProcedure{"Flip", ViewKind::Fighter, Direction::ToServer};
    std::int32_t direction = 1;
    static constexpr auto Fields() { return std::tuple{&Flip::direction}; }
    bool operator==(const Flip&) const = default;
};

// True asks for the next transformation, false for the previous one.
struct UpdateTransformation {
    static constexpr Procedure kProcedure{"UpdateTransformation", ViewKind::Fighter,
                                          Direction::ToServer};
    bool next = true;
    static constexpr auto Fields() { return std::tuple{&UpdateTransformation::next}; }
    bool operator==(const UpdateTransformation&) const = default;
};

struct PegarGadget {
    static constexpr Procedure kProcedure{"PegarGadget", ViewKind::Gadget, Direction::ToServer};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const PegarGadget&) const = default;
};

struct Message {
    static constexpr Procedure kProcedure{"Message", ViewKind::Chat, Direction::ToServer};
    std::string message;
    static constexpr auto Fields() { return std::tuple{&Message::message}; }
    bool operator==(const Message&) const = default;
};

// The game's client sends "aa" whenever the B key goes down.
struct CheckMessage {
    static constexpr Procedure kProcedure{"CheckMessage", ViewKind::Chat, Direction::ToServer};
    std::string text;
    static constexpr auto Fields() { return std::tuple{&CheckMessage::text}; }
    bool operator==(const CheckMessage&) const = default;
};

}  // namespace to_server

namespace to_client {

// A chat line of the arena, the sender's own included.
struct UpdateChat {
    static constexpr Procedure kProcedure{"UpdateChat", ViewKind::RoomObject, Direction::ToClient};
    std::string name;
    std::string tag;
    std::string message;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        return std::tuple{&UpdateChat::name, &UpdateChat::tag, &UpdateChat::message,
                          &UpdateChat::colorId};
    }
    bool operator==(const UpdateChat&) const = default;
};

// The victim's death was counted: it may respawn after its defeat screen.
struct SetRespawEnabled {
    static constexpr Procedure kProcedure{"SetRespawEnabled", ViewKind::RoomObject,
                                          Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const SetRespawEnabled&) const = default;
};

// The kill line; the client whose player id is killerId pays itself the kill.
struct UpdateLogPVP {
    static constexpr Procedure kProcedure{"UpdateLogPVP", ViewKind::RoomObject,
                                          Direction::ToClient};
    std::string killerName;
    std::string killerTag;
    std::int32_t killerId = 0;
    std::int32_t killerColorId = 0;
    std::string victimName;
    std::string victimTag;
    std::int32_t victimColorId = 0;
    std::string victimTeam;
    std::string killerTeam;
    static constexpr auto Fields() {
        return std::tuple{
            &UpdateLogPVP::killerName,    &UpdateLogPVP::killerTag,  &UpdateLogPVP::killerId,
            &UpdateLogPVP::killerColorId, &UpdateLogPVP::victimName, &UpdateLogPVP::victimTag,
            &UpdateLogPVP::victimColorId, &UpdateLogPVP::victimTeam, &UpdateLogPVP::killerTeam};
    }
    bool operator==(const UpdateLogPVP&) const = default;
};

// A player entered (kEnteredRoom) or left (kLeftRoom) the room.
struct UpdateLog {
    static constexpr Procedure kProcedure{"UpdateLog", ViewKind::RoomObject, Direction::ToClient};
    std::string name;
    std::string tag;
    std::string messageCode;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        return std::tuple{&UpdateLog::name, &UpdateLog::tag, &UpdateLog::messageCode,
                          &UpdateLog::colorId};
    }
    bool operator==(const UpdateLog&) const = default;
};

// A death that pays nobody: a fall, or a kill the server would not credit.
struct UpdateLogSelf {
    static constexpr Procedure kProcedure{"UpdateLogSelf", ViewKind::RoomObject,
                                          Direction::ToClient};
    std::string name;
    std::string tag;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        return std::tuple{&UpdateLogSelf::name, &UpdateLogSelf::tag, &UpdateLogSelf::colorId};
    }
    bool operator==(const UpdateLogSelf&) const = default;
};

struct UpdateLogGadget {
    static constexpr Procedure kProcedure{"UpdateLogGadget", ViewKind::RoomObject,
                                          Direction::ToClient};
    std::string name;
    std::string tag;
    std::int32_t colorId = 0;
    std::int32_t messageId = 0;
    static constexpr auto Fields() {
        return std::tuple{&UpdateLogGadget::name, &UpdateLogGadget::tag, &UpdateLogGadget::colorId,
                          &UpdateLogGadget::messageId};
    }
    bool operator==(const UpdateLogGadget&) const = default;
};

struct RoomInfo {
    static constexpr Procedure kProcedure{"RoomInfo", ViewKind::RoomObject, Direction::ToClient};
    std::int32_t playerCount = 0;
    std::int32_t roomId = 0;
    std::string playersInfo;
    static constexpr auto Fields() {
        return std::tuple{&RoomInfo::playerCount, &RoomInfo::roomId, &RoomInfo::playersInfo};
    }
    bool operator==(const RoomInfo&) const = default;
};

struct GorvanEventOn {
    static constexpr Procedure kProcedure{"GorvanEventOn", ViewKind::RoomObject,
                                          Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const GorvanEventOn&) const = default;
};

struct GorvanEventOff {
    static constexpr Procedure kProcedure{"GorvanEventOff", ViewKind::RoomObject,
                                          Direction::ToClient};
    static constexpr auto Fields() { return std::tuple{}; }
    bool operator==(const GorvanEventOff&) const = default;
};

// Sets the owner's energy; meaningful on the owner's client only.
struct Energy {
    static constexpr Procedure kProcedure{"Energy", ViewKind::Fighter, Direction::ToClient};
    float value = 0;
    static constexpr auto Fields() { return std::tuple{&Energy::value}; }
    bool operator==(const Energy&) const = default;
};

// A remote fighter reproduces a technique; meaningful on other players' copies only.
struct OnNetworkSpecial {
    static constexpr Procedure kProcedure{"OnNetworkSpecial", ViewKind::Fighter,
                                          Direction::ToClient};
    std::int32_t techniquePosition = 0;
    static constexpr auto Fields() { return std::tuple{&OnNetworkSpecial::techniquePosition}; }
    bool operator==(const OnNetworkSpecial&) const = default;
};

struct OnFlipNetwork {
    static constexpr Procedure kProcedure{"OnFlipNetwork", ViewKind::Fighter, Direction::ToClient};
    std::int32_t direction = 1;
    static constexpr auto Fields() { return std::tuple{&OnFlipNetwork::direction}; }
    bool operator==(const OnFlipNetwork&) const = default;
};

// The transformation step is confirmed, to the owner as well: its own request takes effect only
// through this answer.
struct OnRequestTransformation {
    static constexpr Procedure kProcedure{"OnRequestTransformation", ViewKind::Fighter,
                                          Direction::ToClient};
    bool next = true;
    static constexpr auto Fields() { return std::tuple{&OnRequestTransformation::next}; }
    bool operator==(const OnRequestTransformation&) const = default;
};

// A chat-object line; the game's client shows it nowhere.
struct Message {
    static constexpr Procedure kProcedure{"Message", ViewKind::Chat, Direction::ToClient};
    std::string name;
    std::string tag;
    std::string message;
    std::int32_t colorId = 0;
    static constexpr auto Fields() {
        return std::tuple{&Message::name, &Message::tag, &Message::message, &Message::colorId};
    }
    bool operator==(const Message&) const = default;
};

}  // namespace to_client

}  // namespace protocol
