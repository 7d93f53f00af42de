/*
 * Builds interface objects in code, from plain rectangles up to complete controls. Box and Filling
 * create the objects, Panel adds a coloured image, and the controls are put together from these.
 * Text that has a key goes through Label, which also records its texts in every language in
 * translations_; PlainLabel is for text that must not be translated. The returned references
 * belong to objects placed under the given parent.
 */
#include "client/ui/ui_builder.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/slider.h"
#include "engine/sprite_library.h"
#include "engine/toggle.h"
#include "engine/ui_image.h"
#include "engine/world.h"

UiBuilder::UiBuilder(engine::World& world, TextTable texts)
    : world_(world), texts_(std::move(texts)) {}

// The centre is written to anchoredPosition, so it is relative to the parent and not to the
// screen.
engine::GameObject& UiBuilder::Box(std::string_view name, engine::GameObject& parent,
                                   engine::Vec2 centre, engine::Vec2 size) {
    engine::GameObject& o = world_.CreateObject(std::string(name), &parent.GetTransform());
    auto& r = engine::RectOf(o);
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    return o;
}

// Makes a child that covers its whole parent, and so needs no position or size.
engine::GameObject& UiBuilder::Filling(std::string_view name, engine::GameObject& parent) {
    engine::GameObject& o = world_.CreateObject(std::string(name), &parent.GetTransform());
    engine::RectOf(o).Fill();
    return o;
}

engine::GameObject& UiBuilder::Panel(std::string_view name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size, engine::Color color) {
    engine::GameObject& o = Box(name, parent, centre, size);
    o.AddComponent<engine::UiImage>().color = color;
    return o;
}

engine::Text& UiBuilder::PlainLabel(engine::GameObject& parent, std::string_view name, int fontSize,
                                    engine::TextAnchor alignment, engine::Color color) {
    // The text sits on a child object of its own, so the parent can carry an image or a control
    // besides it.
    auto& text = Filling(name, parent).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    return text;
}

engine::Text& UiBuilder::Label(engine::GameObject& parent, std::string_view key, int fontSize,
                               engine::TextAnchor alignment, engine::Color color) {
    // The key also serves as the object's name.
    engine::Text& text = PlainLabel(parent, key, fontSize, alignment, color);
    std::vector<std::string> all = texts_.All(key);
    // Starts with the first language's text. It must be set before the next line, which moves the
    // list away. A key missing from the table shows the key.
    text.SetText(all.front());
    translations_.push_back({std::string(key), {engine::HandleOf(text)}, std::move(all)});
    return text;
}

engine::Text& UiBuilder::TextBox(std::string_view name, engine::GameObject& parent,
                                 engine::Vec2 centre, engine::Vec2 size, std::string_view key,
                                 int fontSize, engine::TextAnchor alignment) {
    // The returned text is on a child that fills the named box, so moving or resizing the whole
    // means changing the text's parent.
    return Label(Box(name, parent, centre, size), key, fontSize, alignment);
}

engine::Button& UiBuilder::ButtonBox(std::string_view name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size, engine::Color color,
                                     std::string_view key, int fontSize) {
    engine::GameObject& o = Panel(name, parent, centre, size, color);
    Label(o, key, fontSize, engine::TextAnchor::MiddleCenter);
    // The button goes on the panel's own object, next to its image, while the label is a child.
    return o.AddComponent<engine::Button>();
}

engine::InputField& UiBuilder::Field(std::string_view name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size, int fontSize,
                                     std::string_view placeholderKey) {
    engine::GameObject& o = Panel(name, parent, centre, size, menu_style::kField);
    // The text area is 40 narrower than the field and centred in it, which leaves 20 free on each
    // side: a field 300 wide gets an area of 260.
    engine::GameObject& inner = Box("Text Area", o, {0, 0}, {size.x - 40, size.y});
    auto& field = o.AddComponent<engine::InputField>();
    // What the player types is not a translation, so this text is made by PlainLabel and stays out
    // of translations_.
    field.textComponent =
        engine::HandleOf(PlainLabel(inner, "Text", fontSize, engine::TextAnchor::MiddleLeft));
    // An empty key means a field without a placeholder.
    if (!placeholderKey.empty()) {
        engine::Text& placeholder = Label(inner, placeholderKey, fontSize,
                                          engine::TextAnchor::MiddleLeft, menu_style::kMutedText);
        // Label named the object after its key; this gives it a fixed name instead.
        placeholder.GetGameObject().SetName("Placeholder");
        field.placeholder = engine::HandleOf(placeholder);
    }
    return field;
}

engine::Slider& UiBuilder::SliderBox(std::string_view name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size) {
    engine::GameObject& o = Panel(name, parent, centre, size, menu_style::kField);
    engine::GameObject& fill = world_.CreateObject("Fill", &o.GetTransform());
    auto& fillRect = engine::RectOf(fill);
    // Both anchors have x at 0 and y runs from 0 to 1, so the fill begins as a strip of no width
    // along the left edge, as high as the panel. The slider receives it as its fillRect.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    auto& fillImage = fill.AddComponent<engine::UiImage>();
    fillImage.color = menu_style::kAccent;
    // The fill lies over the panel, so it is kept from taking pointer hits in the panel's place.
    fillImage.raycastTarget = false;
    auto& slider = o.AddComponent<engine::Slider>();
    slider.fillRect = engine::HandleOf(fillRect);
    return slider;
}

engine::Toggle& UiBuilder::ToggleBox(std::string_view name, engine::GameObject& parent,
                                     engine::Vec2 centre, engine::Vec2 size) {
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of(world_);
    engine::GameObject& o = Box(name, parent, centre, size);
    o.AddComponent<engine::UiImage>().sprite = sprites.Find("ui/toggle/off");
    // The "on" picture is a child covering the "off" picture of the box. The toggle gets only this
    // upper one as its graphic, so the lower one shows whenever the upper is hidden.
    auto& on = Filling("On", o).AddComponent<engine::UiImage>();
    on.sprite = sprites.Find("ui/toggle/on");
    on.raycastTarget = false;
    auto& toggle = o.AddComponent<engine::Toggle>();
    // The cast makes the handle one to the Graphic base, the type the toggle's field is given,
    // instead of one to UiImage.
    toggle.graphic = engine::HandleOf(static_cast<engine::Graphic&>(on));
    return toggle;
}

// An input field is used in place of a label so that the text can be selected, and readOnly keeps
// it from being edited. The text is fixed, so no translation is recorded.
engine::InputField& UiBuilder::CopyableText(engine::GameObject& parent, engine::Vec2 centre,
                                            engine::Vec2 size, const std::string& text) {
    engine::GameObject& o = Panel("Address", parent, centre, size, menu_style::kField);
    auto& field = o.AddComponent<engine::InputField>();
    // The text component is attached before SetText, so the field has somewhere to show the text
    // when it arrives.
    field.textComponent = engine::HandleOf(
        PlainLabel(o, "Text", 32, engine::TextAnchor::MiddleCenter, menu_style::kLink));
    field.readOnly = true;
    field.SetText(text);
    return field;
}
