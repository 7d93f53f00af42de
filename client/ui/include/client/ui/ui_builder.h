// Builds menu widgets in canvas units: boxes placed by their centre's offset from the parent's
// centre, flat panels, labels and buttons whose texts come from a TextTable. Every
// translated label is remembered, so the screen's IdiomaConfig can relabel it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/ui/menu_style.h"
#include "client/ui/text_table.h"
#include "client/ui/traducao.h"
#include "engine/math.h"
#include "engine/text.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Slider;
class Toggle;
class World;
}  // namespace engine

class UiBuilder {
public:
    UiBuilder(engine::World& world, TextTable texts);

    engine::World& GetWorld() const { return world_; }
    const TextTable& Texts() const { return texts_; }

    engine::GameObject& Box(std::string_view name, engine::GameObject& parent, engine::Vec2 centre,
                            engine::Vec2 size);
    // A box stretched over its whole parent.
    engine::GameObject& Filling(std::string_view name, engine::GameObject& parent);
    engine::GameObject& Panel(std::string_view name, engine::GameObject& parent,
                              engine::Vec2 centre, engine::Vec2 size, engine::Color color);

    // A label over the whole parent showing the key's text, relabelled with the language.
    engine::Text& Label(engine::GameObject& parent, std::string_view key, int fontSize,
                        engine::TextAnchor alignment, engine::Color color = menu_style::kText);
    // A label over the whole parent whose text the code sets (names, numbers, messages).
    engine::Text& PlainLabel(engine::GameObject& parent, std::string_view name, int fontSize,
                             engine::TextAnchor alignment, engine::Color color = menu_style::kText);
    engine::Text& TextBox(std::string_view name, engine::GameObject& parent, engine::Vec2 centre,
                          engine::Vec2 size, std::string_view key, int fontSize,
                          engine::TextAnchor alignment);
    // A flat button with a translated caption; its label is the button's only text.
    engine::Button& ButtonBox(std::string_view name, engine::GameObject& parent,
                              engine::Vec2 centre, engine::Vec2 size, engine::Color color,
                              std::string_view key, int fontSize);
    // A text field on a dark box, with an optional translated placeholder.
    engine::InputField& Field(std::string_view name, engine::GameObject& parent,
                              engine::Vec2 centre, engine::Vec2 size, int fontSize,
                              std::string_view placeholderKey = {});
    // A horizontal slider from 0 to 1: a dark track filled from the left.
    engine::Slider& SliderBox(std::string_view name, engine::GameObject& parent,
                              engine::Vec2 centre, engine::Vec2 size);
    // An on/off switch drawn with the interface's toggle pictures.
    engine::Toggle& ToggleBox(std::string_view name, engine::GameObject& parent,
                              engine::Vec2 centre, engine::Vec2 size);
    // A read-only field showing a text the player can select and copy.
    engine::InputField& CopyableText(engine::GameObject& parent, engine::Vec2 centre,
                                     engine::Vec2 size, const std::string& text);

    // The translated labels made so far, for the screen's IdiomaConfig.
    std::vector<Traducao> TakeTranslations() { return std::move(translations_); }

private:
    engine::World& world_;
    TextTable texts_;
    std::vector<Traducao> translations_;
};
