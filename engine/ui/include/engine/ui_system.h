// The screen-space UI of a World: draws every canvas over the world after the cameras, turns
// pointers (mouse and fingers) into presses, drags, releases and clicks on widgets, and runs
// the keyboard and gamepad focus (FocusNavigator).
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/focus_navigator.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Selectable;
class World;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, y down
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event
};

// Implemented by widgets that answer pointers; found on the object hit or a parent.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether the widget itself takes pointers now (the canvas groups are checked apart).
    virtual bool IsInteractable() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // Another press went elsewhere (text fields lose focus).
    virtual void OnDeselect() {}
};

class UiSystem {
public:
    explicit UiSystem(World& world);
    UiSystem(const UiSystem&) = delete;
    ~UiSystem();
    static UiSystem& Of(World& world);

    // The frame's pointer, keyboard and gamepad work; the world calls it at the start of
    // every frame.
    void ProcessInput();
    // Draws every canvas, lower sorting order first.
    void Draw(DrawList& list, Vec2 screenSize);
    // The topmost graphic under a screen point that takes pointers, or null.
    Graphic* Raycast(Vec2 screenPoint);
    // The selectable a press at a screen point would reach, usable or not, or null.
    Selectable* SelectableAt(Vec2 screenPoint);
    // Lays the canvases out now, as the next pointer work will see them.
    void Layout();
    // The selectables of the last layout, in drawing order (topmost last).
    std::vector<Selectable*> LaidOutSelectables();
    // Whether a pointer could press it now: interactable, under groups that allow it, and
    // not covered at its centre.
    bool CanPress(const Selectable& selectable);
    FocusNavigator& Navigation() { return navigator_; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    friend class FocusNavigator;

    struct Node {
        Handle<Component> graphic;  // a Graphic
        Rect rect;
        std::optional<Rect> clip;
        bool blocks = true;
    };
    struct Press {
        Handle<Component> handler;  // a component that is a PointerHandler
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    void Walk(Vec2 screenSize, DrawList* list);
    PointerHandler* HandlerFor(Graphic* hit, Component** owner);
    void Deselect(Component* except);

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;  // in drawing order, from the last walk
    std::map<int, Press> presses_;
    Handle<Component> selected_;
    int hook_ = 0;
    int overlay_ = 0;
    FocusNavigator navigator_{*this, world_};
};

}  // namespace engine
