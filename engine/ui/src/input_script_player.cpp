#include "engine/input_script_player.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/rich_text.h"
#include "engine/selectable.h"
#include "engine/text.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace engine {
namespace {

bool Named(const Selectable& s, std::string_view name) {
    if (s.GetGameObject().Name() == name) return true;
    for (const Text* label : s.GetGameObject().GetComponentsInChildren<Text>()) {
        if (StripRichText(label->GetText()) == name) return true;
    }
    return false;
}

}  // namespace

Selectable* FindSelectable(World& world, std::string_view name) {
    UiSystem& ui = UiSystem::Of(world);
    ui.Layout();
    Selectable* found = nullptr;
    std::vector<Selectable*> all = ui.LaidOutSelectables();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!Named(**it, name)) continue;
        if (ui.CanPress(**it)) return *it;
        if (!found) found = *it;
    }
    return found;
}

InputScriptPlayer::InputScriptPlayer(World& world, std::vector<ScriptCommand> commands,
                                     ScreenshotRequest screenshot)
    : world_(world), commands_(std::move(commands)), screenshot_(std::move(screenshot)) {}

void InputScriptPlayer::FeedNextFrame() {
    const int64_t frame = world_.Time().FrameCount() + 1;
    if (quitAfter_ && *quitAfter_ < frame) {
        world_.RequestQuit();
        return;
    }
    if (Waiting(frame)) return;
    while (next_ < commands_.size() && commands_[next_].frame + delay_ <= frame) {
        Play(commands_[next_++], frame);
        if (wait_ && Waiting(frame)) return;
    }
}

bool InputScriptPlayer::Waiting(int64_t frame) {
    if (!wait_) return false;
    const ScriptCommand& c = *wait_->command;
    Selectable* target = FindSelectable(world_, c.text);
    const bool ready = target && UiSystem::Of(world_).CanPress(*target);
    if (!ready && world_.Time().Time() - wait_->since < kWaitSeconds) return true;
    if (ready) {
        spdlog::debug("input-script: {} can be pressed in frame {}", c.text, frame);
    } else {
        spdlog::error("input-script: {} could not be pressed within {} s (line {})", c.text,
                      kWaitSeconds, c.line);
    }
    delay_ = frame - c.frame;
    wait_.reset();
    return false;
}

void InputScriptPlayer::Play(const ScriptCommand& c, int64_t frame) {
    Input& input = world_.GetInput();
    switch (c.action) {
        case ScriptAction::KeyDown:
        case ScriptAction::KeyUp:
            input.SetKey(c.key, c.action == ScriptAction::KeyDown);
            break;
        case ScriptAction::Tap:
            Tap(c.point);
            break;
        case ScriptAction::Click:
            Click(c);
            break;
        case ScriptAction::Wait:
            wait_ = Wait{&c, world_.Time().Time()};
            break;
        case ScriptAction::Type:
            input.AppendText(c.text);
            break;
        case ScriptAction::PadDown:
        case ScriptAction::PadUp:
            input.SetGamepadButton(kGamepad, c.button, c.action == ScriptAction::PadDown);
            break;
        case ScriptAction::PadAxis:
            input.SetGamepadAxis(kGamepad, c.axis, c.value);
            break;
        case ScriptAction::Screenshot:
            if (screenshot_) screenshot_(c.text, static_cast<int>(frame));
            break;
        case ScriptAction::Quit:
            spdlog::info("input-script: quit after frame {}", frame);
            quitAfter_ = frame;
            break;
    }
}

void InputScriptPlayer::Click(const ScriptCommand& c) {
    Selectable* target = FindSelectable(world_, c.text);
    if (!target) {
        spdlog::error("input-script: no button {}", c.text);
        return;
    }
    if (!UiSystem::Of(world_).CanPress(*target)) {
        spdlog::error("input-script: button {} cannot be pressed now (line {})", c.text, c.line);
        return;
    }
    // A tap on its centre, where the UI's own raycast finds it in the coming frame.
    Rect r = target->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
}

void InputScriptPlayer::Tap(Vec2 point) {
    // Pressed and released within the frame: the UI sees a press, then a click.
    Input& input = world_.GetInput();
    input.SetPointer(0, point, true);
    input.SetPointer(0, point, false);
}

}  // namespace engine
