// The main menu's lobby chat: a window of the last lines the game server relays to the
// players in the lobby, and a field and button to send one. Lines arriving while the window
// is closed are lost; a line sent twice in a row goes once.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine
class GameComponents;
class UiBuilder;
class WindowAnimation;
struct WindowParam;

class Chat : public engine::Component {
public:
    // A line is sent only when longer than this (characters).
    static constexpr std::size_t kShortestMessage = 2;
    // What skyfray-server keeps of a lobby line (its lobbyMessageLength), in characters.
    static constexpr int kLongestMessage = 100;

    void Open();
    void Close();
    // The field's edit: the send button works only for a line long enough.
    void OnFinishInput(const std::string& text);
    // Sends the field's line unless it repeats the last one sent; the field keeps its text.
    void SendMessage();
    // A relayed line: dropped while closed; the oldest makes way when every label is taken.
    void UpdateChat(const std::string& line);
    bool IsOpen() const { return oppened; }

    engine::Handle<WindowAnimation> _animationMotor;
    std::shared_ptr<WindowParam> animationParam;
    std::deque<std::string> messageData;
    std::vector<engine::Handle<engine::Text>> messageText;
    engine::Handle<engine::InputField> inputChat;
    engine::Handle<engine::Button> messageButton;
    // Says so while there is no game server to talk to.
    engine::Handle<engine::Text> offlineText;
    bool oppened = false;
    std::string lastMessage;

protected:
    void Update() override;
};

// The window on a canvas of its own and the menu's button that opens it (on `menuCanvas`,
// labelled by `b`'s texts); the hub gets chat, and the hub's network client hands it the
// lobby's lines.
Chat& BuildLobbyChat(UiBuilder& b, GameComponents& hub, engine::GameObject& menuCanvas);
