/*
 * Feeds SDL events into a world's Input. Feed switches on the event type and turns keys, text,
 * mouse, touch and gamepad events into calls on Input. The mouse is pointer 0 and fingers take
 * numbers from 1 up. Gamepads must be opened before SDL reports their buttons, so the object keeps
 * a list of open controllers, filled and emptied by the arrival and removal events and closed in
 * the destructor.
 */
#include "engine/sdl_input.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "key_map.h"

namespace engine {
namespace {

std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
    // SDL has more buttons than the engine; those past Count give nothing and Feed drops them.
    if (button >= static_cast<Uint8>(GamepadButton::Count)) return std::nullopt;
    return static_cast<GamepadButton>(button);
}

std::optional<GamepadAxis> AxisFromSdl(Uint8 axis) {
    if (axis >= static_cast<Uint8>(GamepadAxis::Count)) return std::nullopt;
    return static_cast<GamepadAxis>(axis);
}

}  // namespace

// The layouts must agree, so that SDL's numbers are ours.
static_assert(static_cast<int>(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

struct SdlInput::Gamepads {
    // Set only when the subsystem started, so the destructor quits it only if there is something
    // to undo.
    bool started = false;
    // Each controller is stored with its instance id, the number later events use for the pad. The
    // entries own their controllers.
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> open;
};

SdlInput::SdlInput(World& world) : world_(world), gamepads_(std::make_unique<Gamepads>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        spdlog::warn("no gamepads: {}", SDL_GetError());
        // A failed start costs only the gamepads; Feed still handles keys, text and pointers.
        return;
    }
    gamepads_->started = true;
}

SdlInput::~SdlInput() {
    // The controllers close first, while their subsystem is still running.
    for (auto& [id, controller] : gamepads_->open) {
        SDL_GameControllerClose(controller);
    }
    if (gamepads_->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::OpenGamepads() const {
    return static_cast<int>(gamepads_->open.size());
}

// Returns whether the event type is one handled here, even if this particular event was ignored,
// such as a key repeat. False leaves the event to the caller.
bool SdlInput::Feed(const SDL_Event& e) {
    Input& input = world_.GetInput();
    auto& open = gamepads_->open;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system repeats a held key; dropping repeats leaves one press and one release.
            if (!e.key.repeat) {
                input.SetKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            }
            return true;
        case SDL_TEXTINPUT:
            input.AppendText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events. They already arrive as finger events, so
            // without this check one touch would move two pointers.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.SetPointer(0,
                                 {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                 (e.motion.state & SDL_BUTTON_LMASK) != 0);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                input.SetPointer(0,
                                 {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                 e.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 size = world_.ScreenSize();
            // SDL gives finger positions as fractions of the window: 0.5 on a screen 1280 wide
            // becomes 640.
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            // Finger ids can be large, so they are folded into 1 to 1000, clear of the mouse's 0.
            // Finger 2005 becomes pointer 6.
            int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
            if (e.type == SDL_FINGERUP) {
                // The lift is recorded at its final position before the pointer is released.
                input.SetPointer(id, p, false);
                input.ReleasePointer(id);
            } else {
                input.SetPointer(id, p, true);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Arrivals name a device index; SDL may report a pad already open again.
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            bool known = std::any_of(open.begin(), open.end(),
                                     [id](const auto& pad) { return pad.first == id; });
            if (known) return true;
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                spdlog::warn("cannot open gamepad {}: {}", e.cdevice.which, SDL_GetError());
                return true;
            }
            open.emplace_back(id, controller);
            // Input learns the instance id, not the device index, so it matches the button and
            // axis events that follow.
            input.ConnectGamepad(id);
            const char* name = SDL_GameControllerName(controller);
            spdlog::info("gamepad connected: {}", name ? name : "unnamed");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const auto& pad) { return pad.first == e.cdevice.which; });
            // A pad that never opened has no entry, and Input was never told of it.
            if (it == open.end()) return true;
            SDL_GameControllerClose(it->second);
            open.erase(it);
            input.DisconnectGamepad(e.cdevice.which);
            spdlog::info("gamepad disconnected");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = ButtonFromSdl(e.cbutton.button)) {
                input.SetGamepadButton(e.cbutton.which, *button,
                                       e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto axis = AxisFromSdl(e.caxis.axis)) {
                // SDL's axis range is scaled to about -1 to 1: 32767 gives 1, and 16384 gives
                // about 0.5.
                input.SetGamepadAxis(e.caxis.which, *axis, e.caxis.value / 32767.0f);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace engine
