/*
 * Builds the on-screen buttons from a layout list and connects them to GlobalInput. Each entry
 * becomes one button under a common canvas; BindingOf picks the methods for its control and Bind
 * attaches them to the press and release events. The listeners hold a handle, so a button pressed
 * after the input has gone does nothing.
 */
#include "client/fighter/on_screen_controls.h"

#include <string>

#include "client/fighter/global_input.h"
#include "client/ui/screen_button.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/world.h"

namespace {

const engine::Color kButtonColor{0.1f, 0.12f, 0.2f, 0.55f};
constexpr int kLabelSize = 34;
// Over the HUD's bars, under windows.
constexpr int kCanvasOrder = 10;

using InputCall = void (GlobalInput::*)();

// Holds pointers to GlobalInput methods without arguments. A null entry means that the event gets
// no listener.
struct Binding {
    InputCall press = nullptr;
    // Held controls also act when let go.
    InputCall release = nullptr;
};

Binding BindingOf(ScreenControl control) {
    switch (control) {
        case ScreenControl::Left:
            return {&GlobalInput::OnLeft, &GlobalInput::OnStopLeft};
        case ScreenControl::Right:
            return {&GlobalInput::OnRight, &GlobalInput::OnStopRight};
        case ScreenControl::Jump:
            return {&GlobalInput::OnJump, &GlobalInput::OnStopJump};
        case ScreenControl::Block:
            return {&GlobalInput::OnBlock, &GlobalInput::OnStopBlock};
        case ScreenControl::Charge:
            return {&GlobalInput::OnCharge, &GlobalInput::OnStopCharge};
        case ScreenControl::Combat:
            return {&GlobalInput::OnCombat, nullptr};
        case ScreenControl::Technique:
            // Names the overload without an argument; the one that takes an index doesn't fit
            // InputCall.
            return {static_cast<InputCall>(&GlobalInput::OnTechnique), nullptr};
        case ScreenControl::ChangeTechnique:
            return {&GlobalInput::ChangeTechnique, nullptr};
        case ScreenControl::SmallBlast:
            return {&GlobalInput::RequestSmallBlast, nullptr};
        case ScreenControl::Transformation:
            return {&GlobalInput::OnTransformation, nullptr};
    }
    // Reached only by a value outside the cases above, whose button is then built but does
    // nothing.
    return {};
}

void Bind(engine::UiEvent<>& event, const engine::Handle<GlobalInput>& input, InputCall call) {
    // Without this test, a press-only control would get a release listener that calls through a
    // null method pointer.
    if (!call) return;
    // Both are captured by value because the listener runs long after this function's parameters
    // are gone.
    event.AddListener([input, call] {
        if (GlobalInput* target = input.Get()) (target->*call)();
    });
}

}  // namespace

engine::GameObject& BuildOnScreenControls(engine::World& world, GlobalInput& input,
                                          const std::vector<OnScreenControl>& layout) {
    engine::GameObject& root = world.CreateObject("On-screen Controls");
    // The order is set on the root's canvas, so it holds for the buttons built beneath it.
    root.AddComponent<engine::Canvas>().sortingOrder = kCanvasOrder;
    engine::Handle<GlobalInput> target = engine::HandleOf(input);
    for (const OnScreenControl& entry : layout) {
        engine::Button& button =
            BuildScreenButton(world, root.GetTransform(),
                              {std::string(EnumName(entry.control)) + " Button", entry.label,
                               entry.anchor, entry.position, entry.size, kButtonColor, kLabelSize});
        Binding binding = BindingOf(entry.control);
        Bind(button.onPress, target, binding.press);
        Bind(button.onRelease, target, binding.release);
    }
    // The buttons' common parent, through which the caller can handle the whole set at once.
    return root;
}
