// The arena's event log and match chat: two short lists of lines, oldest first, each shown by
// labels of its own; and the player's chat line, typed on the touch keyboard (on a desktop,
// the physical keyboard types into it) and sent through the room.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine
namespace content {
struct ContentSet;
}
class AndroidKeyboard;
class ArenaComponents;
class IRoomRequests;

class ArenaChat : public engine::Component {
public:
    static constexpr std::size_t kLogLines = 3;
    static constexpr std::size_t kChatLines = 5;
    // Characters (code points), not bytes.
    static constexpr std::size_t kMessageLength = 40;

    // Opens the keyboard; the typed text reaches OnFinish when the player is done.
    void Open();
    // Empty text, or text containing "size", sends nothing; longer text goes as its first 40
    // characters. The line shows in the chat only once the server relays it back.
    void OnFinish(const std::string& text);
    bool IsChatOpened() const;
    // The oldest line makes way when the list is full.
    void UpdateLog(const std::string& line);
    void UpdateChat(const std::string& line);

    engine::Handle<AndroidKeyboard> _keyboard;
    std::deque<std::string> messageList;
    std::vector<engine::Handle<engine::Text>> messageUIList;
    std::deque<std::string> messageChatList;
    std::vector<engine::Handle<engine::Text>> messageChatUIList;
    // The room the line goes to; none (nothing sent, logged) before the room object exists.
    // BuildArenaChat points it at the match's room object.
    std::function<IRoomRequests*()> room;
    // Keys that open the chat while the keyboard is closed, and, when set, `keysOpen` says
    // so (the windows between lives keep Return for their buttons).
    std::vector<engine::Key> openKeys;
    std::function<bool()> keysOpen;
    // Shows what is being typed while the keyboard is open.
    engine::Handle<engine::Text> typingLine;
    // Lines ever added to each list, so a reader of the lists can tell what is new.
    std::size_t logLinesAdded = 0;
    std::size_t chatLinesAdded = 0;

protected:
    void Update() override;
};

// The log and chat labels, the chat button and the typing line on a canvas of their own under
// `parent` (shown whether the match HUD is or not), laid out by hud.json's "chat"; the hub
// gets arenaChat.
ArenaChat& BuildArenaChat(engine::World& world, ArenaComponents& hub, engine::GameObject& parent,
                          const content::ContentSet& content);
