// The room's chat object: "Message" both ways (no screen shows its lines) and "CheckMessage"
// each time the B key goes down.
#pragma once

#include <string>

#include "engine/component.h"
#include "protocol/match_calls.h"

class ChatServer : public engine::Component {
public:
    void ChatMessage(const std::string& message);
    // The composed line of an arriving "Message"; kept for the log only.
    void Message(const protocol::to_client::Message& call);

    std::string lastLine;

protected:
    void Update() override;
};
