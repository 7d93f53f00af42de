#include "engine/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/back_action.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
#include "engine/touch_keyboard.h"
#include "engine/ui_system.h"
#include "engine/world.h"

namespace engine {
namespace {

Rect ScreenRectOf(const Selectable& s) {
    auto* rect = s.GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : Rect{};
}

Vec2 Centre(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Widgets wholly past the focused one's edge are preferred; those whose centre only is
// past it are taken when there are none (staggered layouts).
enum class Reach { Beyond, CentreBeyond };

// How far a widget lies in a direction from another (the gap between their edges along it,
// plus twice the gap across it), or nothing when it does not lie that way.
std::optional<float> Distance(Rect from, Rect to, MoveDirection direction, Reach reach) {
    const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    const bool forward = direction == MoveDirection::Right || direction == MoveDirection::Down;
    // Along the direction: the near and far edges of each, flipped so that forward grows.
    auto span = [&](Rect r) {
        float lo = horizontal ? r.x : r.y, hi = lo + (horizontal ? r.width : r.height);
        return forward ? std::pair{lo, hi} : std::pair{-hi, -lo};
    };
    auto [fromNear, fromFar] = span(from);
    auto [toNear, toFar] = span(to);
    const float gapAlong = toNear - fromFar;
    if (reach == Reach::Beyond ? gapAlong < -0.5f
                               : (toNear + toFar) / 2 <= (fromNear + fromFar) / 2) {
        return std::nullopt;
    }
    float a0 = horizontal ? from.y : from.x, a1 = a0 + (horizontal ? from.height : from.width);
    float b0 = horizontal ? to.y : to.x, b1 = b0 + (horizontal ? to.height : to.width);
    const float gapAcross = std::max({0.0f, b0 - a1, a0 - b1});
    return std::max(0.0f, gapAlong) + 2 * gapAcross;
}

// The nearest canvas above decides; a selectable outside any canvas takes no focus.
bool InNavigableCanvas(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            return canvas->focusNavigation == FocusNavigation::On;
        }
    }
    return false;
}

// Rows from top to bottom, a widget joining the row above while its centre lies within
// half the height of that row's first widget; left to right inside a row.
void SortInReadingOrder(std::vector<Selectable*>& list) {
    std::vector<std::pair<Selectable*, Rect>> items;
    items.reserve(list.size());
    for (Selectable* s : list) {
        items.emplace_back(s, ScreenRectOf(*s));
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return Centre(a.second).y < Centre(b.second).y;
    });
    std::vector<std::vector<std::pair<Selectable*, Rect>>> rows;
    for (const auto& item : items) {
        if (rows.empty() || Centre(item.second).y - Centre(rows.back().front().second).y >
                                rows.back().front().second.height / 2) {
            rows.emplace_back();
        }
        rows.back().push_back(item);
    }
    list.clear();
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
            return Centre(a.second).x < Centre(b.second).x;
        });
        for (const auto& item : row) {
            list.push_back(item.first);
        }
    }
}

}  // namespace

Selectable* FocusNavigator::Focused() const {
    return dynamic_cast<Selectable*>(focused_.Get());
}

void FocusNavigator::Focus(Selectable& selectable, FocusHighlight highlight) {
    ui_.Deselect(&selectable);
    ui_.selected_ = selectable.GetHandle();
    focused_ = selectable.GetHandle();
    highlight_ = highlight;
}

void FocusNavigator::ClearFocus() {
    focused_.Reset();
    highlight_ = FocusHighlight::Hidden;
}

bool FocusNavigator::Reachable(const Selectable& s) const {
    return InNavigableCanvas(s.GetGameObject()) && ui_.CanPress(s);
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
    std::vector<Selectable*> found = ui_.LaidOutSelectables();
    std::erase_if(found, [this](Selectable* s) { return !Reachable(*s); });
    SortInReadingOrder(found);
    return found;
}

std::optional<MoveDirection> FocusNavigator::HeldDirection(const Input& input) const {
    if (input.GetKey(Key::Left) || input.GetButton(GamepadButton::DpadLeft)) {
        return MoveDirection::Left;
    }
    if (input.GetKey(Key::Right) || input.GetButton(GamepadButton::DpadRight)) {
        return MoveDirection::Right;
    }
    if (input.GetKey(Key::Up) || input.GetButton(GamepadButton::DpadUp)) return MoveDirection::Up;
    if (input.GetKey(Key::Down) || input.GetButton(GamepadButton::DpadDown)) {
        return MoveDirection::Down;
    }
    float x = input.GetAxis(GamepadAxis::LeftX), y = input.GetAxis(GamepadAxis::LeftY);
    if (std::max(std::abs(x), std::abs(y)) < kStickThreshold) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? MoveDirection::Left : MoveDirection::Right;
    return y < 0 ? MoveDirection::Up : MoveDirection::Down;
}

FocusNavigator::Command FocusNavigator::ReadCommand(const Input& input, Selectable* focused) {
    bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    bool captured = (focused && focused->CapturesKeys()) || TouchKeyboard::Of(world_).TakesKeys();
    if (input.GetKeyDown(Key::Tab)) return shift ? Command::Previous : Command::Next;
    if ((input.GetKeyDown(Key::Return) && !captured) || input.GetButtonDown(GamepadButton::A)) {
        return Command::Submit;
    }
    if ((input.GetKeyDown(Key::Escape) && !captured) || input.GetButtonDown(GamepadButton::B)) {
        return Command::Back;
    }

    std::optional<MoveDirection> held = HeldDirection(input);
    double now = world_.Time().Time();
    if (held != heldDirection_) {
        heldDirection_ = held;
        nextRepeat_ = now + kRepeatDelaySeconds;
    } else if (held && now >= nextRepeat_) {
        nextRepeat_ = now + kRepeatIntervalSeconds;
    } else {
        return Command::None;
    }
    if (!held) return Command::None;
    commandDirection_ = *held;
    return Command::Move;
}

void FocusNavigator::ProcessInput() {
    Selectable* focused = Focused();
    if (focused && !Reachable(*focused)) {
        // Hidden or covered (a window opened over it): a keyboard user's focus moves on to
        // what is on screen now, a pointer user's simply goes.
        bool shown = HighlightShown();
        ClearFocus();
        if (shown) FocusFirst();
        focused = Focused();
    }
    switch (ReadCommand(world_.GetInput(), focused)) {
        case Command::None:
            break;
        case Command::Next:
            Step(1);
            break;
        case Command::Previous:
            Step(-1);
            break;
        case Command::Move:
            Move(commandDirection_);
            break;
        case Command::Submit:
            if (!focused) {
                FocusFirst();  // the first press shows where the focus is, it presses nothing
            } else {
                highlight_ = FocusHighlight::Shown;
                focused->OnSubmit();
            }
            break;
        case Command::Back:
            Back();
            break;
    }
}

void FocusNavigator::FocusFirst() {
    std::vector<Selectable*> candidates = Candidates();
    if (!candidates.empty()) Focus(*candidates.front(), FocusHighlight::Shown);
}

void FocusNavigator::Step(int offset) {
    std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) return;
    const int n = static_cast<int>(candidates.size());
    auto at = std::find(candidates.begin(), candidates.end(), Focused());
    int next = at == candidates.end()
                   ? (offset > 0 ? 0 : n - 1)
                   : ((static_cast<int>(at - candidates.begin()) + offset) % n + n) % n;
    Focus(*candidates[static_cast<size_t>(next)], FocusHighlight::Shown);
}

void FocusNavigator::Move(MoveDirection direction) {
    Selectable* from = Focused();
    if (!from) {
        FocusFirst();
        return;
    }
    highlight_ = FocusHighlight::Shown;
    if (from->OnMove(direction)) return;
    const Rect origin = ScreenRectOf(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Reach reach : {Reach::Beyond, Reach::CentreBeyond}) {
        for (Selectable* s : Candidates()) {
            if (s == from) continue;
            std::optional<float> score = Distance(origin, ScreenRectOf(*s), direction, reach);
            if (score && *score < bestScore) {
                bestScore = *score;
                best = s;
            }
        }
        if (best) break;
    }
    if (best) Focus(*best, FocusHighlight::Shown);
}

void FocusNavigator::DrawHighlight(DrawList& list, Vec2 screenSize) const {
    Selectable* focused = Focused();
    if (!HighlightShown() || !focused || !Reachable(*focused)) return;
    const float t = std::max(2.0f, std::round(screenSize.y / 270));
    // Whole pixels, so that the four sides meet.
    const Rect f = ScreenRectOf(*focused);
    const float x0 = std::round(f.x), y0 = std::round(f.y);
    const Rect r{x0, y0, std::round(f.x + f.width) - x0, std::round(f.y + f.height) - y0};
    const Color32 c = ToColor32(highlightColor);
    list.AddRect({r.x - t, r.y - t, r.width + 2 * t, t}, c);
    list.AddRect({r.x - t, r.y + r.height, r.width + 2 * t, t}, c);
    list.AddRect({r.x - t, r.y, t, r.height}, c);
    list.AddRect({r.x + r.width, r.y, t, r.height}, c);
}

void FocusNavigator::Register(BackAction& action) {
    backActions_.push_back(action.GetHandle());
}

void FocusNavigator::Unregister(BackAction& action) {
    std::erase_if(backActions_,
                  [&](const Handle<Component>& h) { return !h || h.Get() == &action; });
}

bool FocusNavigator::Back() {
    for (auto it = backActions_.rbegin(); it != backActions_.rend(); ++it) {
        auto* action = dynamic_cast<BackAction*>(it->Get());
        if (!action || !action->IsActiveAndEnabled() || action->IsBeingDestroyed()) continue;
        if (!GroupsAllowInteraction(action->GetGameObject())) return false;
        action->onBack.Invoke();
        return true;
    }
    return false;
}

}  // namespace engine
