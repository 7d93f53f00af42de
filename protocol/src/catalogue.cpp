// The lists of every procedure and template, built from the record types themselves so that
// they cannot drift from what the code sends and accepts.
#include <array>
#include <tuple>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/object_data.h"

namespace protocol {
namespace {

// The pointer is there only so that the compiler can deduce Calls from the tuple type. It is never
// read, which is why a null pointer can be passed and no record has to be constructed.
template <class... Calls>
constexpr auto SpecsOf(std::tuple<Calls...>*) {
    // The array takes its length and order from the tuple, so a type added to AllCalls gains its
    // entry here without another edit.
    return std::array<ProcedureSpec, sizeof...(Calls)>{
        ProcedureSpec{Calls::kProcedure, kSignature<Calls>}...};
}

template <class... Records>
constexpr auto TemplatesOf(std::tuple<Records...>*) {
    return std::array<TemplateSpec, sizeof...(Records)>{
        TemplateSpec{Records::kTemplate, kSignature<Records>}...};
}

using AllCalls = std::tuple<
    // Lobby, client to server.
    to_server::OpenServerList, to_server::PrivateServerList, to_server::BetServerList,
    to_server::CreateRoom, to_server::ConnectRoom, to_server::ConnectRandomRoom,
    to_server::JoinPlayerToGroup, to_server::AbandonarPartida, to_server::SetCoinRate,
    to_server::ChangeNickname, to_server::ServerMessage,
    // Lobby, server to client.
    to_client::ConectadoComSucesso, to_client::FailedVersion, to_client::Error,
    to_client::ServerList, to_client::ConnectedToRoom, to_client::PlayerJoinedGroup,
    to_client::AbandonarPartida, to_client::AbandonarPartidaCallback, to_client::CoinEventFeedback,
    to_client::ReceiveMessage, to_client::GetServerInfos, to_client::ObjectCount,
    to_client::DebugList,
    // Room object.
    to_server::RespawPlayer, to_server::Death, to_server::UpdateChat, to_client::UpdateChat,
    to_client::SetRespawEnabled, to_client::UpdateLogPVP, to_client::UpdateLog,
    to_client::UpdateLogSelf, to_client::UpdateLogGadget, to_client::RoomInfo,
    to_client::GorvanEventOn, to_client::GorvanEventOff,
    // Fighter.
    to_server::ExternalEnergy, to_server::NetworkSpecial, to_server::Flip,
    to_server::UpdateTransformation, to_client::Energy, to_client::OnNetworkSpecial,
    to_client::OnFlipNetwork, to_client::OnRequestTransformation,
    // Gadget and chat object.
    to_server::PegarGadget, to_server::Message, to_server::CheckMessage, to_client::Message>;

using AllTemplates = std::tuple<RoomObjectData, ChatObjectData, FighterData, GadgetData>;

// Both tables are constants built at compile time, so they are ready before any start-up code
// could ask for them.
constexpr auto kProcedures = SpecsOf(static_cast<AllCalls*>(nullptr));
constexpr auto kTemplates = TemplatesOf(static_cast<AllTemplates*>(nullptr));

}  // namespace

// The span views a table that lives as long as the program, so a caller may keep it.
std::span<const ProcedureSpec> Procedures() {
    return kProcedures;
}

// Null means that no entry matches all three parts. The name alone would not be a safe key:
// UpdateChat, Message and AbandonarPartida are each listed once per direction, so the direction
// has to take part in the lookup.
const ProcedureSpec* FindProcedure(ViewKind view, Direction direction, std::string_view name) {
    for (const ProcedureSpec& spec : kProcedures) {
        const Procedure& p = spec.procedure;
        if (p.view == view && p.direction == direction && p.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

std::span<const TemplateSpec> Templates() {
    return kTemplates;
}

// There is no default case, so a compiler that checks switches over enums can point out a newly
// added kind that has no name here.
std::string_view ViewKindName(ViewKind view) {
    switch (view) {
        case ViewKind::Lobby:
            return "lobby";
        case ViewKind::RoomObject:
            return "room";
        case ViewKind::Chat:
            return "chat";
        case ViewKind::Gadget:
            return "gadget";
        case ViewKind::Fighter:
            return "fighter";
    }
    // Reached only by a value that matches none of the cases above.
    return "unknown";
}

std::string_view DirectionName(Direction direction) {
    return direction == Direction::ToServer ? "to server" : "to client";
}

}  // namespace protocol
