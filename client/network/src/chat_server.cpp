/*
 * Carries chat lines between a chat object and the server. A line to send leaves as a procedure on
 * the object's own view, and an arriving one is composed with the sender's name markup, kept in
 * lastLine and written to the debug log. Both directions go through the same game object, so
 * sending needs a NetworkView beside the chat; without one nothing is sent.
 */
#include "client/network/chat_server.h"

#include <spdlog/spdlog.h>

#include "client/network/network_view.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/world.h"
#include "match_procedures.h"
#include "name_markup.h"

namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

void AddChatProcedures(MatchProcedureTable& table) {
    table.On<tc::Message>([](engine::GameObject& object, const tc::Message& call) {
        if (ChatServer* chat = object.GetComponent<ChatServer>()) {
            chat->Message(call);
        } else {
            spdlog::warn("'Message' dropped: the chat's view has no chat");
        }
    });
}

void ChatServer::ChatMessage(const std::string& message) {
    if (auto* view = GetGameObject().GetComponent<NetworkView>()) view->Send(ts::Message{message});
}

void ChatServer::Message(const tc::Message& call) {
    lastLine = ChatLine(call.name, call.tag, call.colorId, call.message);
    spdlog::debug("chat object: {}", lastLine);
}

void ChatServer::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::Key::B)) return;
    if (auto* view = GetGameObject().GetComponent<NetworkView>()) {
        view->Send(ts::CheckMessage{"aa"});
    }
}
