// The keyboard and gamepad focus of a world's UI. Tab and Shift-Tab step through the
// selectables a pointer could reach in reading order; arrows, the d-pad and the left stick
// move to the nearest one in that direction (held, they repeat); Return, keypad Enter and
// the pad's A submit the focused one; Escape and the pad's B run the screen's BackAction.
// A pointer press moves the focus to what it pressed and hides the highlight until the
// next key or pad button. Owned by the UiSystem, which runs it after the pointers.
#pragma once

#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class BackAction;
class Component;
class Input;
class Selectable;
class UiSystem;
class World;

enum class FocusHighlight { Hidden, Shown };
enum class MoveDirection { Left, Right, Up, Down };

class FocusNavigator {
public:
    static constexpr double kRepeatDelaySeconds = 0.4;
    static constexpr double kRepeatIntervalSeconds = 0.12;
    static constexpr float kStickThreshold = 0.5f;

    Color highlightColor{1, 0.8f, 0.15f, 1};

    FocusNavigator(UiSystem& ui, World& world) : ui_(ui), world_(world) {}

    Selectable* Focused() const;
    bool HighlightShown() const { return highlight_ == FocusHighlight::Shown; }
    void Focus(Selectable& selectable, FocusHighlight highlight);
    void ClearFocus();
    void HideHighlight() { highlight_ = FocusHighlight::Hidden; }
    // What the keyboard and gamepad may focus now, in reading order (rows top to bottom,
    // left to right in a row).
    std::vector<Selectable*> Candidates() const;

    void ProcessInput();
    void DrawHighlight(DrawList& list, Vec2 screenSize) const;

    void Register(BackAction& action);
    void Unregister(BackAction& action);
    // Runs the back action that answers now; false when none does.
    bool Back();

private:
    enum class Command { None, Next, Previous, Move, Submit, Back };

    Command ReadCommand(const Input& input, Selectable* focused);
    std::optional<MoveDirection> HeldDirection(const Input& input) const;
    bool Reachable(const Selectable& selectable) const;
    void Step(int offset);
    void Move(MoveDirection direction);
    void FocusFirst();

    UiSystem& ui_;
    World& world_;
    Handle<Component> focused_;  // a Selectable
    FocusHighlight highlight_ = FocusHighlight::Hidden;
    std::optional<MoveDirection> heldDirection_;
    MoveDirection commandDirection_ = MoveDirection::Down;
    double nextRepeat_ = 0;
    std::vector<Handle<Component>> backActions_;  // in the order they were enabled
};

}  // namespace engine
