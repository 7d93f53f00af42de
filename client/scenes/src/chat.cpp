/*
 * Runs the lobby chat window: the player's text goes out through the network client, and received
 * messages appear in a short list of lines. BuildLobbyChat creates the window, the button that
 * opens it and the callback on the client. That callback turns a message into a line of markup and
 * passes it to UpdateChat, which keeps only as many lines as there are labels. The open flag
 * matters beyond display, because lines that arrive while the window is closed are dropped.
 */
#include "client/scenes/chat.h"

#include "base/utf8.h"
#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/scenes/game_components.h"
#include "client/ui/menu_style.h"
#include "client/ui/menu_window.h"
#include "client/ui/ui_builder.h"
#include "client/ui/window_animation.h"
#include "client/web/social_manager.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

constexpr engine::Vec2 kWindow{1200, 760};
// Eight lines of 54 units make a block 432 high, which the layout below centres in a panel of 452.
constexpr int kLines = 8;
constexpr float kLineHeight = 54;
constexpr int kLineFontSize = 34;

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

// The line as every chat shows it: the sender's name markup, then the message; what the
// sender typed shows as letters, never as markup.
std::string Line(const protocol::to_client::ReceiveMessage& call) {
    StaticComponents* hub = StaticComponents::instance.Get();
    const SocialManager* social = hub ? hub->socialManager.Get() : nullptr;
    // With a social manager the name comes with its tag and colour. Without one the bare name is
    // used, and it must be escaped here because it goes straight into rich text.
    const std::string name =
        social ? social->UserName(call.name, call.tag, call.colorId, NameShadow::None, "NT")
               : engine::EscapeRichText(call.name);
    return name + ": " + engine::EscapeRichText(call.message);
}

}  // namespace

// The flag is set even if the animation is gone, since UpdateChat goes by the flag and not by the
// window.
void Chat::Open() {
    oppened = true;
    if (WindowAnimation* window = _animationMotor.Get()) window->ExternalOpen(animationParam);
}

// The stored lines are not cleared, so opening the window again shows them as they were.
void Chat::Close() {
    oppened = false;
    if (WindowAnimation* window = _animationMotor.Get()) window->ExternalClose(animationParam);
}

// The length must exceed kShortestMessage, not just reach it. It counts code points, so an
// accented letter stored as two bytes counts once.
void Chat::OnFinishInput(const std::string& text) {
    if (engine::Button* button = messageButton.Get()) {
        button->interactable = base::CountCodePoints(text) > kShortestMessage;
    }
}

// The length is tested again here, so the rule does not depend on the button's state. A text equal
// to the previous one is not sent: "hi", "hi" goes out once, while "hi", "yo", "hi" goes out three
// times.
void Chat::SendMessage() {
    const engine::InputField* field = inputChat.Get();
    if (!field || base::CountCodePoints(field->GetText()) <= kShortestMessage) return;
    if (field->GetText() == lastMessage) return;
    lastMessage = field->GetText();
    if (NetworkClient* client = Client()) client->NetworkMessage(lastMessage);
}

void Chat::UpdateChat(const std::string& line) {
    if (!oppened) return;
    // With eight labels the ninth line pushes out the oldest, so the top label holds the oldest
    // line kept. The second test matters when there are no labels: 0 >= 0 would otherwise pop from
    // an empty container.
    if (messageData.size() >= messageText.size() && !messageData.empty()) messageData.pop_front();
    messageData.push_back(line);
    // Every label is rewritten because the lines shift up by one once the list is full; labels
    // beyond the stored lines are blanked.
    for (std::size_t i = 0; i < messageText.size(); ++i) {
        if (engine::Text* label = messageText[i].Get()) {
            label->SetText(i < messageData.size() ? messageData[i] : "");
        }
    }
}

// Checked each frame, so the offline notice follows the connection without needing an event.
void Chat::Update() {
    const NetworkClient* client = Client();
    if (engine::Text* offline = offlineText.Get()) {
        offline->GetGameObject().SetActive(!client || !client->isConnected);
    }
}

Chat& BuildLobbyChat(UiBuilder& b, GameComponents& hub, engine::GameObject& menuCanvas) {
    engine::World& world = b.GetWorld();
    // Filled in by the function passed to Instantiate and used after it returns, to wire the open
    // button, the network callback and the hub.
    Chat* chat = nullptr;
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        MenuWindow window = BuildMenuWindow(w, "Chat", kWindowOrder, kWindow);
        engine::GameObject& panel = b.Panel("Chat Panel", *window.content, {0, 0}, kWindow, kPanel);
        chat = &panel.AddComponent<Chat>();
        chat->_animationMotor = engine::HandleOf(*window.animation);
        // The window description is local to this function, so the chat keeps its own copy for
        // later opening and closing.
        chat->animationParam = std::make_shared<WindowParam>(window.param);
        const auto self = engine::HandleOf(*chat);

        const float top = kWindow.y / 2;
        b.TextBox("Chat Title", panel, {0, top - 55}, {kWindow.x - 80, 70}, "chatTitle", 46,
                  engine::TextAnchor::MiddleCenter)
            .fontStyle = engine::FontStyle::Bold;
        engine::GameObject& lines = b.Panel("Chat Lines", panel, {0, 20},
                                            {kWindow.x - 80, kLineHeight * kLines + 20}, kField);
        for (int i = 0; i < kLines; ++i) {
            const float y =
                (kLineHeight * kLines) / 2 - kLineHeight * (static_cast<float>(i) + 0.5f);
            engine::Text& line =
                b.PlainLabel(b.Box("Chat Line", lines, {0, y}, {kWindow.x - 120, kLineHeight}),
                             "Text", kLineFontSize, engine::TextAnchor::MiddleLeft);
            line.overflow = engine::TextOverflow::Overflow;
            chat->messageText.push_back(engine::HandleOf(line));
        }
        // With top at 380 this is -310. The offline notice is centred at -242 and spans -217 to
        // -267, which fits between the lines panel ending at -206 and the field starting at -270.
        const float bottom = -top + 70;
        // Between the lines and the field, so it never covers a line.
        engine::Text& offline =
            b.TextBox("Chat Offline", panel, {0, bottom + 68}, {kWindow.x - 120, 50}, "chatOffline",
                      30, engine::TextAnchor::MiddleCenter);
        offline.color = kMutedText;
        chat->offlineText = engine::HandleOf(offline);

        engine::InputField& field = b.Field("Chat Field", panel, {-170, bottom},
                                            {kWindow.x - 420, 80}, 34, "chatPlaceholder");
        field.characterLimit = Chat::kLongestMessage;
        chat->inputChat = engine::HandleOf(field);
        // Used for both typing and the end of editing, so the send button always matches the
        // field's latest text.
        auto check = [self](const std::string& text) {
            if (self) self->OnFinishInput(text);
        };
        field.onValueChanged.AddListener(check);
        field.onEndEdit.AddListener(check);
        engine::Button& send = b.ButtonBox("Chat Send Button", panel, {kWindow.x / 2 - 190, bottom},
                                           {300, 80}, kConfirm, "chatSend", 36);
        // The field starts empty, so sending is off until OnFinishInput finds enough letters.
        send.interactable = false;
        send.onClick.AddListener([self] {
            if (self) self->SendMessage();
        });
        chat->messageButton = engine::HandleOf(send);
        engine::Button& close =
            b.ButtonBox("Chat Close Button", panel, {kWindow.x / 2 - 70, top - 55}, {90, 70},
                        kNeutral, "chatClose", 36);
        close.onClick.AddListener([self] {
            if (self) self->Close();
        });
        // Escape and the pad's B close it, as every menu window.
        window.content->AddComponent<engine::BackAction>().onBack.AddListener([self] {
            if (self) self->Close();
        });
        return *window.root;
    });

    engine::GameObject& open =
        b.ButtonBox("Chat Button", menuCanvas, {0, 0}, {260, 100}, kNeutral, "chat", 40)
            .GetGameObject();
    // This button belongs to the menu canvas, not the window. Anchors and pivot at the lower left
    // corner keep it 40 units from both edges at any screen size.
    engine::RectTransform& rect = engine::RectOf(open);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {40, 40};
    open.GetComponent<engine::Button>()->onClick.AddListener([self = engine::HandleOf(*chat)] {
        if (self) self->Open();
    });

    // The callback is set only if a client exists at this moment. It captures a handle, because
    // the client can outlive the menu and its chat.
    if (NetworkClient* client = Client()) {
        client->onLobbyMessage =
            [self = engine::HandleOf(*chat)](const protocol::to_client::ReceiveMessage& call) {
                if (self) self->UpdateChat(Line(call));
            };
    }
    hub.chat = engine::HandleOf(*chat);
    return *chat;
}
