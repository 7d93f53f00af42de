#include "engine/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/back_action.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/rect_transform.h"
#include "engine/selectable.h"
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

Vec2 Unit(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, -1};
        case MoveDirection::Down:
            return {0, 1};
    }
    return {};
}

// The nearest canvas above decides; a selectable outside any canvas takes no focus.
bool InNavigableCanvas(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>())
            return canvas->focusNavigation == FocusNavigation::On;
    }
    return false;
}

bool Usable(const Selectable& s) {
    return s.Enabled() && !s.IsBeingDestroyed() && s.GetGameObject().ActiveInHierarchy() &&
           s.IsInteractable() && GroupsAllowInteraction(s.GetGameObject());
}

// Rows from top to bottom, a widget joining the row above while its centre lies within
// half the height of that row's first widget; left to right inside a row.
void SortInReadingOrder(std::vector<Selectable*>& list) {
    std::vector<std::pair<Selectable*, Rect>> items;
    for (Selectable* s : list)
        items.emplace_back(s, ScreenRectOf(*s));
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
        for (const auto& item : row)
            list.push_back(item.first);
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
    return Usable(s) && InNavigableCanvas(s.GetGameObject()) &&
           ui_.SelectableAt(Centre(ScreenRectOf(s))) == &s;
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
    std::vector<Selectable*> found;
    for (const UiSystem::Node& node : ui_.nodes_) {
        Component* owner = nullptr;
        ui_.HandlerFor(dynamic_cast<Graphic*>(node.graphic.Get()), &owner);
        auto* s = dynamic_cast<Selectable*>(owner);
        if (!s || std::find(found.begin(), found.end(), s) != found.end()) continue;
        if (Reachable(*s)) found.push_back(s);
    }
    SortInReadingOrder(found);
    return found;
}

std::optional<MoveDirection> FocusNavigator::HeldDirection(const Input& input) const {
    if (input.GetKey(Key::Left) || input.GetButton(GamepadButton::DpadLeft))
        return MoveDirection::Left;
    if (input.GetKey(Key::Right) || input.GetButton(GamepadButton::DpadRight))
        return MoveDirection::Right;
    if (input.GetKey(Key::Up) || input.GetButton(GamepadButton::DpadUp)) return MoveDirection::Up;
    if (input.GetKey(Key::Down) || input.GetButton(GamepadButton::DpadDown))
        return MoveDirection::Down;
    float x = input.GetAxis(GamepadAxis::LeftX), y = input.GetAxis(GamepadAxis::LeftY);
    if (std::max(std::abs(x), std::abs(y)) < kStickThreshold) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? MoveDirection::Left : MoveDirection::Right;
    return y < 0 ? MoveDirection::Up : MoveDirection::Down;
}

FocusNavigator::Command FocusNavigator::ReadCommand(const Input& input, Selectable* focused) {
    bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    bool captured = focused && focused->CapturesKeys();
    if (input.GetKeyDown(Key::Tab)) return shift ? Command::Previous : Command::Next;
    if ((input.GetKeyDown(Key::Return) && !captured) || input.GetButtonDown(GamepadButton::A))
        return Command::Submit;
    if ((input.GetKeyDown(Key::Escape) && !captured) || input.GetButtonDown(GamepadButton::B))
        return Command::Back;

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
    // The nearest along the direction, a sideways offset counting twice as far.
    const Vec2 origin = Centre(ScreenRectOf(*from));
    const Vec2 d = Unit(direction);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Candidates()) {
        if (s == from) continue;
        Vec2 v = Centre(ScreenRectOf(*s)) - origin;
        float along = v.x * d.x + v.y * d.y;
        if (along <= 0) continue;
        float across = std::abs(v.x * d.y - v.y * d.x);
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) Focus(*best, FocusHighlight::Shown);
}

void FocusNavigator::DrawHighlight(DrawList& list, Vec2 screenSize) const {
    Selectable* focused = Focused();
    if (!HighlightShown() || !focused || !Reachable(*focused)) return;
    const float t = std::max(2.0f, std::round(screenSize.y / 270));
    const Rect r = ScreenRectOf(*focused);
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
