/*
 * Lays out canvases, draws them and routes pointers to the handlers beneath. Walk is the shared
 * core: it descends from the root canvases, stores placements and rebuilds nodes_, the list
 * Raycast searches. ProcessInput walks without drawing at the start of a frame and then sends out
 * presses, drags, releases and clicks; Draw walks again with a draw list. Hit tests use what the
 * last Walk left, so a Walk or Layout has to come first.
 */
#include "engine/ui_system.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/rect_transform.h"
#include "engine/render_system.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "engine/world.h"

namespace engine {
namespace {

// Canvases draw after every camera and over any overlay of lower order.
constexpr int kUiOverlayOrder = 1000;

// Scale then offset, from canvas units (y up) to screen pixels (y down).
struct Affine {
    Vec2 scale;
    Vec2 offset;
    Vec2 Apply(Vec2 p) const { return {scale.x * p.x + offset.x, scale.y * p.y + offset.y}; }
};

// An absent a means no clipping yet. Rectangles that do not meet give one of zero size rather than
// nullopt, which would lift the clipping: spans 0 to 10 and 20 to 30 give start 20 and width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->width, b.x + b.width);
    float y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Nested canvases are reached through their root's tree; treating them as roots as well would draw
// them twice.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    hook_ = world_.AddHook(FramePhase::BeginFrame, [this] { ProcessInput(); });
    overlay_ = RenderSystem::Of(world_).AddOverlay(
        kUiOverlayOrder, [this](DrawList& list, Vec2 screen) { Draw(list, screen); });
}

UiSystem::~UiSystem() {
    world_.RemoveHook(hook_);
}

UiSystem& UiSystem::Of(World& world) {
    return world.Module<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
    canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::Draw(DrawList& list, Vec2 screenSize) {
    Walk(screenSize, &list);
    // The clip of the last graphic is still set and would cut off the highlight.
    list.SetClip(std::nullopt);
    navigator_.DrawHighlight(list, screenSize);
}

// Visits parents before children and siblings in order, so later nodes cover earlier ones and
// nodes_ ends up in draw order. With a null list it only refreshes placements and nodes_. The
// stack takes the place of recursion, and each frame carries what a node inherits: rectangle,
// transform, alpha, clip and whether it blocks pointers.
void UiSystem::Walk(Vec2 screen, DrawList* list) {
    nodes_.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (!HasCanvasAbove(c->GetGameObject())) roots.push_back(c);
    }
    // A stable sort leaves canvases of equal order in the order they were registered.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    struct Frame {
        GameObject* object;
        Rect parent;
        Affine transform;
        float alpha;
        std::optional<Rect> clip;
        bool blocks;
    };
    for (Canvas* canvas : roots) {
        const float unit = canvas->ScaleFactor(screen);
        const Rect root{0, 0, screen.x / unit, screen.y / unit};
        std::vector<Frame> stack{{&canvas->GetGameObject(),
                                  root,
                                  {{unit, -unit}, {0, screen.y}},
                                  1,
                                  std::nullopt,
                                  true}};
        while (!stack.empty()) {
            // Copied, because the entry is popped at once and the pushes below may reallocate the
            // stack.
            Frame f = stack.back();
            stack.pop_back();
            GameObject& o = *f.object;
            if (!o.ActiveSelf() || o.IsBeingDestroyed()) continue;
            auto* rt = o.GetComponent<RectTransform>();
            Rect r = (&o == &canvas->GetGameObject() || !rt) ? f.parent : rt->LayoutIn(f.parent);
            Vec3 ls = o.GetTransform().LocalScale();
            Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
            Vec2 p{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
            // Scales about the pivot: the offset is chosen so that p lands where the parent
            // transform puts it. With parent scale 2 and offset 0, local scale 0.5 and a pivot at
            // 100, the new scale is 1 and the offset 100, so 100 still maps to 200.
            Affine m{{f.transform.scale.x * ls.x, f.transform.scale.y * ls.y},
                     {f.transform.scale.x * p.x * (1 - ls.x) + f.transform.offset.x,
                      f.transform.scale.y * p.y * (1 - ls.y) + f.transform.offset.y}};
            Vec2 a = m.Apply({r.x, r.y});
            Vec2 b = m.Apply({r.x + r.width, r.y + r.height});
            // The y flip, or a negative local scale, swaps the corners, hence min and abs.
            Rect screenRect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y)};
            if (rt) rt->SetLastPlacement(r, screenRect);
            float alpha = f.alpha;
            bool blocks = f.blocks;
            if (auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
                // A group of alpha 0.5 under a parent at 0.5 gives 0.25, or 0.5 when it ignores
                // parent groups.
                alpha = (group->ignoreParentGroups ? 1 : alpha) * group->alpha;
                blocks = (group->ignoreParentGroups || blocks) && group->blocksRaycasts;
            }
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->Enabled()) continue;
                if (list) {
                    list->SetClip(f.clip);
                    UiDrawContext context{*list,
                                          screenRect,
                                          alpha,
                                          unit,
                                          {std::abs(m.scale.x) / unit, std::abs(m.scale.y) / unit}};
                    g->Draw(context);
                }
                if (g->raycastTarget) {
                    nodes_.push_back({g->GetHandle(), screenRect, f.clip, blocks});
                }
            }
            // Narrowed only after the node's own graphics are done, so a scroll view clips its
            // children but not its own background.
            std::optional<Rect> clip = f.clip;
            if (auto* scroll = o.GetComponent<ScrollView>(); scroll && scroll->Enabled()) {
                clip = Intersect(clip, screenRect);
            }
            const auto& children = o.GetTransform().Children();
            // Pushed in reverse so that the first child is popped first.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                GameObject& child = (*it)->GetGameObject();
                if (auto* nested = child.GetComponent<Canvas>(); nested && !nested->Enabled()) {
                    continue;
                }
                stack.push_back({&child, r, m, alpha, clip, blocks});
            }
        }
    }
}

// Searches from the topmost node down. Graphics in groups that do not block pointers are passed
// over, as are points outside the clip, so scrolled-out content cannot be hit. Handles of graphics
// destroyed since the walk give null and are skipped.
Graphic* UiSystem::Raycast(Vec2 point) {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->blocks || !it->rect.Contains(point)) continue;
        if (it->clip && !it->clip->Contains(point)) continue;
        if (auto* g = dynamic_cast<Graphic*>(it->graphic.Get())) return g;
    }
    return nullptr;
}

Selectable* UiSystem::SelectableAt(Vec2 point) {
    Component* owner = nullptr;
    HandlerFor(Raycast(point), &owner);
    return dynamic_cast<Selectable*>(owner);
}

void UiSystem::Layout() {
    Walk(world_.ScreenSize(), nullptr);
}

// In draw order, as of the last Walk. Several graphics can lead to the same selectable, such as a
// background and its label, so repeats are dropped.
std::vector<Selectable*> UiSystem::LaidOutSelectables() {
    std::vector<Selectable*> found;
    for (const Node& node : nodes_) {
        Component* owner = nullptr;
        HandlerFor(dynamic_cast<Graphic*>(node.graphic.Get()), &owner);
        auto* s = dynamic_cast<Selectable*>(owner);
        if (s && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
    }
    return found;
}

bool UiSystem::CanPress(const Selectable& s) {
    if (!s.Enabled() || s.IsBeingDestroyed() || !s.GetGameObject().ActiveInHierarchy() ||
        !s.IsInteractable() || !GroupsAllowInteraction(s.GetGameObject())) {
        return false;
    }
    auto* rect = s.GetGameObject().GetComponent<RectTransform>();
    if (!rect) return false;
    Rect r = rect->ScreenRect();
    // Tests the centre of the control, so one that is covered there by another control or scrolled
    // out of view does not count.
    return SelectableAt({r.x + r.width / 2, r.y + r.height / 2}) == &s;
}

// Climbs from the hit graphic to the nearest object with an enabled handler, so a label inside a
// button reaches the button. It does not ask whether the handler is interactable: a disabled
// button is still returned and takes the press instead of what lies behind it. owner stays
// untouched when nothing is found, so callers set it to null first.
PointerHandler* UiSystem::HandlerFor(Graphic* hit, Component** owner) {
    if (!hit) return nullptr;
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            if (!c->Enabled() || c->IsBeingDestroyed()) continue;
            if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) {
                *owner = c.get();
                return handler;
            }
        }
    }
    return nullptr;
}

void UiSystem::Deselect(Component* except) {
    Component* selected = selected_.Get();
    if (selected && selected != except) {
        // Cleared before the callback, so code run by OnDeselect no longer finds the old
        // selection.
        selected_.Reset();
        dynamic_cast<PointerHandler*>(selected)->OnDeselect();
    }
}

void UiSystem::ProcessInput() {
    Walk(world_.ScreenSize(), nullptr);
    for (const Pointer& p : world_.GetInput().Pointers()) {
        auto usable = [](Component* owner, PointerHandler* handler) {
            return owner && handler->IsInteractable() &&
                   GroupsAllowInteraction(owner->GetGameObject());
        };
        if (p.pressedThisFrame) {
            Component* owner = nullptr;
            PointerHandler* handler = HandlerFor(Raycast(p.position), &owner);
            // Happens even when the new owner is unusable or null, so pressing empty space
            // deselects. Pressing the selected component again leaves it selected.
            Deselect(owner);
            if (handler && usable(owner, handler)) {
                presses_[p.id] = {owner->GetHandle(), p.position, p.position};
                selected_ = owner->GetHandle();
                handler->OnPointerDown({p.id, p.position, p.position, {}});
            }
            if (auto* s = dynamic_cast<Selectable*>(owner); s && usable(owner, handler)) {
                navigator_.Focus(*s, FocusHighlight::Hidden);
            } else {
                navigator_.HideHighlight();
            }
        }
        // Also runs in the frame of the press, so a tap that begins and ends within one frame
        // still gets down, up and click.
        auto press = presses_.find(p.id);
        if (press == presses_.end()) continue;
        Component* owner = press->second.handler.Get();
        auto* handler = dynamic_cast<PointerHandler*>(owner);
        // The handler was destroyed during the press, so nobody is left to receive the rest.
        if (!handler) {
            presses_.erase(press);
            continue;
        }
        PointerEventData e{p.id, p.position, press->second.pressPosition,
                           p.position - press->second.lastPosition};
        // Drags go to the handler that took the press, even when the pointer has left it. The
        // delta is measured from the last position that was reported.
        if (p.held && !(e.delta == Vec2{})) {
            press->second.lastPosition = p.position;
            handler->OnDrag(e);
        }
        if (p.releasedThisFrame || !p.held) {
            presses_.erase(press);
            handler->OnPointerUp(e);
            Component* overOwner = nullptr;
            HandlerFor(Raycast(p.position), &overOwner);
            // A click needs the release over the component that was pressed, and that component
            // must still be usable, since it may have been disabled in the meantime. OnPointerUp
            // comes regardless.
            if (overOwner == owner && usable(owner, handler)) handler->OnPointerClick(e);
        }
    }
    const Input& input = world_.GetInput();
    std::erase_if(presses_, [&](const auto& press) { return !input.FindPointer(press.first); });
    navigator_.ProcessInput();
}

}  // namespace engine
