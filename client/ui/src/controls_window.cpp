/*
 * Lets the player rebind the keys of each fighter command. Open builds the bindings from the
 * defaults with the stored preferences over them. A captured key goes to Rebind, which either
 * refuses a key in use with a notice or changes bindings_, stores them and redraws. Show rewrites
 * the labels from bindings_, so it also serves to undo a label left on the key prompt.
 */
#include "client/ui/controls_window.h"

#include <spdlog/spdlog.h>

#include "client/frame/static_components.h"
#include "client/ui/key_capture_button.h"
#include "client/ui/notice_motor.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/storage.h"
#include "engine/text.h"
#include "engine/world.h"

namespace {

void Replace(std::string& text, std::string_view what, std::string_view with) {
    // Replaces the first occurrence only; a text without the placeholder stays as it is.
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

engine::Text* LabelOf(KeyCaptureButton& button) {
    // Inactive children are searched too, so a label is found while it is switched off.
    return button.GetGameObject().GetComponentInChildren<engine::Text>(
        engine::IncludeInactive::Yes);
}

}  // namespace

void ControlsWindow::Awake() {
    for (const Row& row : _ui.rows) {
        for (size_t slot = 0; slot < kKeysPerCommand; ++slot) {
            KeyCaptureButton* button = row.keys[slot].Get();
            if (!button) continue;
            FighterCommand command = row.command;
            // The press only shows the prompt; the key itself arrives later through onKey, or
            // onCancel puts the old label back.
            button->onClick.AddListener([this, button] {
                if (engine::Text* label = LabelOf(*button)) {
                    label->SetText(texts.Get(GetWorld(), "pressKey"));
                }
            });
            button->onKey = [this, command, slot](engine::Key key) {
                (void)Rebind(command, slot, key);
            };
            button->onCancel = [this] { Show(); };
        }
    }
    if (engine::Button* defaultsButton = _ui.defaultsButton.Get()) {
        defaultsButton->onClick.AddListener([this] { ResetToDefaults(); });
    }
    if (engine::Button* close = _ui.closeButton.Get()) {
        close->onClick.AddListener([this] { Close(); });
    }
}

// The window's own defaults win over the shared ones. The result is null when neither exists, and
// callers then start from an empty-constructed KeyBindings.
const KeyBindings* ControlsWindow::Defaults() const {
    if (defaults) return defaults;
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->keyBindings : nullptr;
}

void ControlsWindow::Open() {
    const KeyBindings* authored = Defaults();
    bindings_ = authored ? *authored : KeyBindings();
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        // Read again at each opening, so the window starts from what is stored, not from what it
        // last showed.
        bindings_ = bindings_.WithPreferences(storage->Plain());
    }
    Show();
    if (WindowAnimation* window = _animation.Get()) window->ExternalOpen(windowParam);
}

void ControlsWindow::Close() {
    if (WindowAnimation* window = _animation.Get()) window->ExternalClose(windowParam, onClosed);
}

base::Result<void> ControlsWindow::Rebind(FighterCommand command, size_t slot, engine::Key key) {
    for (const auto& entry : EnumNames<FighterCommand>::entries) {
        const std::vector<engine::Key>& keys = bindings_.Keys(entry.value);
        for (size_t at = 0; at < keys.size(); ++at) {
            // Only the slot being changed may already hold the key. For a command bound to A and
            // B, pressing A for slot 0 is accepted and stored again, while A for slot 1 is refused
            // as taken.
            if (keys[at] != key || (entry.value == command && at == slot)) continue;
            std::string message = texts.Get(GetWorld(), "keyTaken");
            Replace(message, "{key}", KeyName(key));
            Replace(message, "{command}",
                    texts.Get(GetWorld(), "command" + std::string(entry.name)));
            Refuse(message);
            return base::Error{message};
        }
    }
    std::vector<engine::Key> keys = bindings_.Keys(command);
    // Keys form a list without gaps, so a slot past its end appends: the key pressed for slot 1 of
    // a command with no keys lands in slot 0.
    if (slot < keys.size()) {
        keys[slot] = key;
    } else {
        keys.push_back(key);
    }
    bindings_.SetKeys(command, std::move(keys));
    Keep();
    Show();
    return {};
}

void ControlsWindow::ResetToDefaults() {
    const KeyBindings* authored = Defaults();
    bindings_ = authored ? *authored : KeyBindings();
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        // The preference is deleted instead of being overwritten with the defaults, so later
        // openings follow the authored bindings even if those change.
        storage->Plain().DeleteKey(KeyBindings::kKeysPreference);
    }
    Show();
}

void ControlsWindow::Keep() {
    if (engine::Storage* storage = GetWorld().FindService<engine::Storage>()) {
        storage->Plain().SetString(KeyBindings::kKeysPreference, bindings_.KeysJson());
    }
}

void ControlsWindow::Refuse(const std::string& message) {
    // Redraws first, because the pressed button still shows the key prompt and the refused key
    // changed nothing.
    Show();
    NoticeMotor* notice = _notice.Get();
    if (!notice) {
        spdlog::warn("{}", message);
        return;
    }
    notice->ConfigureTittle(texts.Get(GetWorld(), "keyTakenTitle"));
    notice->Configure(
        message,
        [n = _notice] {
            // The handle is copied into the callback and checked at the press, as the notice may
            // be gone by then.
            if (n) n->Close([] {});
        },
        nullptr);
    notice->Open();
}

void ControlsWindow::Show() {
    for (const Row& row : _ui.rows) {
        const std::vector<engine::Key>& keys = bindings_.Keys(row.command);
        for (size_t slot = 0; slot < kKeysPerCommand; ++slot) {
            KeyCaptureButton* button = row.keys[slot].Get();
            engine::Text* label = button ? LabelOf(*button) : nullptr;
            if (!label) continue;
            // A slot beyond the command's keys shows the translated text for no key.
            label->SetText(slot < keys.size() ? std::string(KeyName(keys[slot]))
                                              : texts.Get(GetWorld(), "noKey"));
        }
    }
}
