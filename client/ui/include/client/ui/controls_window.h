// The fighter's keys, two per command, changed by pressing a key button and then the new key.
// A key another command uses is refused with a notice; every change is kept at once in the
// plain preference the fighter reads its keys from ("keyBindings").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "client/records/key_bindings.h"
#include "client/ui/text_table.h"
#include "client/ui/window_animation.h"
#include "client/ui/window_param.h"
#include "engine/component.h"
#include "engine/handle.h"

class KeyCaptureButton;
class NoticeMotor;

namespace engine {
class Button;
class Text;
}  // namespace engine

class ControlsWindow : public engine::Component {
public:
    static constexpr size_t kKeysPerCommand = 2;

    struct Row {
        FighterCommand command = FighterCommand::Block;
        std::array<engine::Handle<KeyCaptureButton>, kKeysPerCommand> keys;
    };
    struct UI {
        std::vector<Row> rows;
        engine::Handle<engine::Button> defaultsButton;
        engine::Handle<engine::Button> closeButton;
    };

    UI _ui;
    engine::Handle<WindowAnimation> _animation;
    std::shared_ptr<WindowParam> windowParam = std::make_shared<WindowParam>();
    engine::Handle<NoticeMotor> _notice;
    // The authored keys; the hub's when unset.
    const KeyBindings* defaults = nullptr;
    // "pressKey", "noKey", "keyTakenTitle", "keyTaken" ({key}, {command}), "command" + name.
    TextTable texts;
    std::function<void()> onClosed;

    void Open();
    void Close();
    // The key in that place of the command's list; refused, with the reason shown to the
    // player, when another place holds it already.
    base::Result<void> Rebind(FighterCommand command, size_t slot, engine::Key key);
    // Back to the authored keys.
    void ResetToDefaults();
    const KeyBindings& Bindings() const { return bindings_; }

protected:
    void Awake() override;

private:
    void Show();
    void Keep();
    void Refuse(const std::string& message);
    const KeyBindings* Defaults() const;

    KeyBindings bindings_;
};
