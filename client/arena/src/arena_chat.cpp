/*
 * Runs the arena's text chat: two short lists of lines drawn on the HUD, and a typing line fed by
 * the touch keyboard. Incoming lines go through UpdateLog or UpdateChat to Push, which keeps the
 * newest ones and redraws their labels. Outgoing text starts at Open, from the button or a key,
 * comes back from the keyboard in OnFinish and goes to the room once it passes the checks there.
 * Update runs the typing line and the opening keys. BuildArenaChat creates the objects and leaves
 * a handle on the hub, through which the rest of the arena finds the chat.
 */
#include "client/arena/arena_chat.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/utf8.h"
#include "client/arena/arena_components.h"
#include "client/content/content_set.h"
#include "client/network/room.h"
#include "client/network/room_links.h"
#include "client/ui/android_keyboard.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/touch_keyboard.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "hud_place.h"

namespace {

// The game's clients have always kept lines with this word off the chat.
constexpr const char* kRefusedWord = "size";
// Above the match HUD, below the windows.
constexpr int kCanvasOrderAboveHud = 1;
constexpr float kBandAlpha = 0.5f;
// Taken off both sides, so a text's sizeDelta is -20 in width and 0 in height.
constexpr float kTextInset = 10;  // canvas units between a band's edge and its text

// Label i shows line i, so the oldest kept line is on top and a full list moves up by one. With a
// capacity of 3 and the lines a, b, c, adding d leaves b, c, d. The capacity must be at least 1,
// since the front is dropped before the new line goes in.
void Push(std::deque<std::string>& lines, std::size_t capacity, const std::string& line,
          const std::vector<engine::Handle<engine::Text>>& labels) {
    if (lines.size() >= capacity) lines.pop_front();
    lines.push_back(line);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        engine::Text* label = labels[i].Get();
        // A label whose object is gone is skipped, and the others still keep their own index.
        if (!label) continue;
        label->SetText(i < lines.size() ? lines[i] : "");
        // The line's backing band shows only behind a line.
        if (engine::Transform* band = label->GetGameObject().GetTransform().Parent()) {
            band->GetGameObject().SetActive(i < lines.size());
        }
    }
}

// Builds one row per line and returns the labels from top to bottom, the order in which Push fills
// them. Callers pass the same count as the capacity they give Push, so every kept line has a
// label.
std::vector<engine::Handle<engine::Text>> BuildLines(engine::World& world, const std::string& name,
                                                     engine::Transform& canvas,
                                                     const ArenaChatLayout& layout,
                                                     const HudPlace& place, std::size_t count) {
    engine::GameObject& column = PlaceOnHud(world, name, canvas, place);
    std::vector<engine::Handle<engine::Text>> labels;
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject& line = world.CreateObject(name + " Line", &column.GetTransform());
        engine::RectTransform& rect = engine::RectOf(line);
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        // Rows hang from the column's top edge and y grows upwards, so with a line height of 30
        // row 2 sits at -60.
        rect.anchoredPosition = {0, -layout.lineHeight * static_cast<float>(i)};
        rect.sizeDelta = {0, layout.lineHeight};
        // A dark band keeps the line readable over a light sky.
        AddHudImage(line, "").color = {0, 0, 0, kBandAlpha};
        line.SetActive(false);
        // The text must stay a direct child of its band, because Push shows and hides the band
        // through the label's parent.
        engine::GameObject& textObject = world.CreateObject("Text", &line.GetTransform());
        engine::RectTransform& textRect = engine::RectOf(textObject);
        textRect.Fill();
        textRect.sizeDelta = {-2 * kTextInset, 0};
        auto& text = textObject.AddComponent<engine::Text>();
        text.fontSize = layout.fontSize;
        text.alignment = engine::TextAnchor::MiddleLeft;
        text.overflow = engine::TextOverflow::Overflow;
        labels.push_back(engine::HandleOf(text));
    }
    return labels;
}

}  // namespace

// Without a keyboard, or while the chat is already open, this does nothing. The keyboard's
// callback holds a handle rather than a pointer, so text that arrives after the chat is gone is
// dropped.
void ArenaChat::Open() {
    AndroidKeyboard* keyboard = _keyboard.Get();
    if (!keyboard || keyboard->IsChatOpened()) return;
    keyboard->OpenKeyboard([self = engine::HandleOf(*this)](const std::string& text) {
        if (self) self->OnFinish(text);
    });
}

void ArenaChat::OnFinish(const std::string& text) {
    // The search covers the whole typed text before it is shortened, minds the case and also
    // matches inside longer words, so "resize" is refused as well.
    if (text.empty() || text.find(kRefusedWord) != std::string::npos) return;
    // This has to come before the shortening below, which counts code points and so needs
    // well-formed UTF-8.
    if (!base::IsValidUtf8(text)) {
        spdlog::warn("arena chat: a typed line that is not UTF-8 is not sent");
        return;
    }
    // The room is asked for at each send and not kept, since it may not exist yet when the chat is
    // built.
    IRoomRequests* target = room ? room() : nullptr;
    if (!target) {
        spdlog::warn("arena chat: no room to send the line to");
        return;
    }
    target->ChatMessage(std::string(base::TruncateToCodePoints(text, kMessageLength)));
}

bool ArenaChat::IsChatOpened() const {
    const AndroidKeyboard* keyboard = _keyboard.Get();
    return keyboard && keyboard->IsChatOpened();
}

void ArenaChat::UpdateLog(const std::string& line) {
    Push(messageList, kLogLines, line, messageUIList);
    // Goes on rising when Push drops old lines, which the size of the list does not.
    ++logLinesAdded;
}

void ArenaChat::UpdateChat(const std::string& line) {
    Push(messageChatList, kChatLines, line, messageChatUIList);
    ++chatLinesAdded;
}

void ArenaChat::Update() {
    auto& keyboard = engine::TouchKeyboard::Of(GetWorld());
    if (engine::Text* typing = typingLine.Get()) {
        // The line sits on its backing panel, which comes and goes with the keyboard.
        if (engine::Transform* panel = typing->GetGameObject().GetTransform().Parent()) {
            panel->GetGameObject().SetActive(keyboard.Visible() && IsChatOpened());
        }
        // Shortened to the same limit as in OnFinish, so the player sees no more than would be
        // sent. The underscore marks the typing position and is never part of the message.
        typing->SetText(
            std::string(base::TruncateToCodePoints(keyboard.GetText(), kMessageLength)) + "_");
    }
    // The key that closed the keyboard this frame does not open it again.
    if (keyboard.TakesKeys() || (keysOpen && !keysOpen())) return;
    const engine::Input& input = GetWorld().GetInput();
    if (std::any_of(openKeys.begin(), openKeys.end(),
                    [&](engine::Key key) { return input.GetKeyDown(key); })) {
        Open();
    }
}

// The keyboard component sits on the same object as the chat, and everything visible hangs under a
// canvas of its own below that object, so it is sorted apart from the match HUD.
ArenaChat& BuildArenaChat(engine::World& world, ArenaComponents& hub, engine::GameObject& parent,
                          const content::ContentSet& content) {
    const ArenaChatLayout& layout = content.hud.chat;
    engine::GameObject& root = world.CreateObject("Arena Chat", &parent.GetTransform());
    auto& chat = root.AddComponent<ArenaChat>();
    chat._keyboard = engine::HandleOf(root.AddComponent<AndroidKeyboard>());
    chat.openKeys = layout.openKeys;
    // The room object the server creates for the match, once it exists.
    chat.room = []() -> IRoomRequests* { return Room::instance.Get(); };

    engine::GameObject& canvasObject = world.CreateObject("Chat Canvas", &root.GetTransform());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = content.hud.canvasOrder + kCanvasOrderAboveHud;
    canvas.focusNavigation = engine::FocusNavigation::Off;
    engine::Transform& parentRect = canvasObject.GetTransform();

    chat.messageUIList =
        BuildLines(world, "Log", parentRect, layout, layout.log, ArenaChat::kLogLines);
    chat.messageChatUIList =
        BuildLines(world, "Chat", parentRect, layout, layout.chat, ArenaChat::kChatLines);

    engine::GameObject& buttonObject = PlaceOnHud(world, "Chat Button", parentRect, layout.button);
    AddHudImage(buttonObject, layout.buttonBackground).raycastTarget = true;
    engine::GameObject& icon = world.CreateObject("Picture", &buttonObject.GetTransform());
    engine::RectTransform& iconRect = engine::RectOf(icon);
    iconRect.Fill();
    // Filling the button and then shrinking by twice the inset leaves that inset free on each side
    // of the picture.
    iconRect.sizeDelta = {-2 * layout.buttonInset, -2 * layout.buttonInset};
    AddHudImage(icon, layout.buttonIcon).preserveAspect = true;
    auto& button = buttonObject.AddComponent<engine::Button>();
    button.onClick.AddListener([self = engine::HandleOf(chat)] {
        if (self) self->Open();
    });

    engine::GameObject& typingObject = PlaceOnHud(world, "Typing", parentRect, layout.typing);
    AddHudImage(typingObject, "").color = {0, 0, 0, 0.55f};
    engine::GameObject& typingText =
        world.CreateObject("Typing Text", &typingObject.GetTransform());
    engine::RectTransform& typingRect = engine::RectOf(typingText);
    typingRect.Fill();
    typingRect.sizeDelta = {-2 * kTextInset, 0};
    auto& typing = typingText.AddComponent<engine::Text>();
    typing.fontSize = layout.fontSize;
    typing.alignment = engine::TextAnchor::MiddleLeft;
    typing.overflow = engine::TextOverflow::Overflow;
    // What the player types shows as typed, markup and all.
    typing.richText = false;
    chat.typingLine = engine::HandleOf(typing);
    // Hidden from the start; Update shows the panel while the chat's keyboard is visible.
    typingObject.SetActive(false);

    hub.arenaChat = engine::HandleOf(chat);
    return chat;
}
