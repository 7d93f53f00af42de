/*
 * Builds the common frame of a menu window: a canvas with, in sibling order, a shade, a transition
 * panel, a backdrop and an empty content object. A motor and an animation on the root are wired to
 * these parts by handle. The caller fills the content and opens the window through the returned
 * animation and param.
 */
#include "client/ui/menu_window.h"

#include "client/ui/menu_style.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ui_image.h"
#include "engine/ui_tween.h"
#include "engine/world.h"

namespace {

// Larger than any screen shape a canvas scales to.
constexpr engine::Vec2 kEverywhere{8000, 8000};

// Filled to the parent's rectangle, so positions inside the content are measured against the whole
// canvas.
engine::GameObject& Child(engine::World& world, const std::string& name,
                          engine::GameObject& parent) {
    engine::GameObject& o = world.CreateObject(name, &parent.GetTransform());
    engine::RectOf(o).Fill();
    return o;
}

}  // namespace

MenuWindow BuildMenuWindow(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Vec2 size) {
    MenuWindow window;
    engine::GameObject& root = world.CreateObject(name + " Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    window.root = &root;

    engine::GameObject& shadeObject = world.CreateObject(name + " Shade", &root.GetTransform());
    engine::RectOf(shadeObject).sizeDelta = kEverywhere;
    auto& shade = shadeObject.AddComponent<engine::UiImage>();
    // Starts fully transparent and inactive; the tween holds the handle and the alpha it has when
    // open.
    shade.color = engine::Color::Clear();
    shadeObject.SetActive(false);

    engine::GameObject& transition = world.CreateObject(name + " Transition", &root.GetTransform());
    engine::RectOf(transition).sizeDelta = size;
    transition.AddComponent<engine::UiImage>().color = menu_style::kPanel;
    auto& group = transition.AddComponent<engine::CanvasGroup>();
    // The transition panel starts invisible and lets pointers through, so it cannot cover other
    // menus while the window is closed.
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& tween = transition.AddComponent<engine::UiTween>();
    tween.shade = engine::HandleOf(shade);
    tween.shadeOpenAlpha = menu_style::kShade.a;
    // Off at first, so no transition plays merely because the window was built.
    tween.SetEnabled(false);

    // Takes the pointers once the window is open; the shade has dimmed the screen already.
    engine::GameObject& backdrop = world.CreateObject(name + " Backdrop", &root.GetTransform());
    engine::RectOf(backdrop).sizeDelta = kEverywhere;
    backdrop.AddComponent<engine::UiImage>().color = engine::Color::Clear();
    backdrop.SetActive(false);

    engine::GameObject& content = Child(world, name + " Window", root);
    content.SetActive(false);
    window.content = &content;

    // The motor and animation sit on the root, which stays active, and not on the content, which
    // starts inactive.
    auto& motor = root.AddComponent<WindowAnimationMotor>();
    motor.mainTween = engine::HandleOf(tween);
    motor.canvasImage = engine::HandleOf(shade);
    motor.canvas = engine::HandleOf(canvas);
    // Same order as the canvas was given above; keep the two equal.
    motor.defaultOrder = sortingOrder;
    auto& animation = root.AddComponent<WindowAnimation>();
    animation._motor = engine::HandleOf(motor);
    window.animation = &animation;

    // This field takes the backdrop object, not the object carrying the Canvas component. Backdrop
    // and content both start inactive.
    window.param.canvas = backdrop.GetHandle();
    window.param.windowList.push_back(content.GetHandle());
    return window;
}
