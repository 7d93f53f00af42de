// Builds choice lists: a grid of slot widgets with its page button, alone inside a screen
// or in a window of its own with a title, a feedback line and close and apply buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

class ChoiceMenu;
class ChoiceMotor;
class UiBuilder;

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Tiles show a picture over a caption; rows a small picture left of a line of text; pictures
// fill their slot alone (lists of items, whose slots show only their icon).
enum class SlotShape { Tile, Row, Picture };

struct ChoiceLayout {
    int columns = 3;
    int rows = 1;
    engine::Vec2 slotSize{240, 240};  // canvas units
    float gap = 24;
    SlotShape shape = SlotShape::Tile;
    int fontSize = 30;

    int Slots() const { return columns * rows; }
    engine::Vec2 GridSize() const;
};

enum class ChoiceMenuButtons { Close, CloseAndApply };

// A list on `area` (its slots centred in it, the page button below them); `name` prefixes
// the objects.
ChoiceMotor& BuildChoiceList(UiBuilder& b, engine::GameObject& area, const std::string& name,
                             const ChoiceLayout& layout);

// Room on the right of a window's list for what the chosen entry shows. `build` fills it while
// the window is built, before anything in it wakes, so it may also hand the menu a button.
struct ChoiceMenuAside {
    engine::Vec2 size{0, 0};  // none without a filler
    std::function<void(UiBuilder&, engine::GameObject& area, ChoiceMenu&)> build;
};

// A list in a window on its own canvas, built closed.
ChoiceMenu& BuildChoiceMenu(engine::World& world, const std::string& name,
                            const ChoiceLayout& layout, ChoiceMenuButtons buttons,
                            const ChoiceMenuAside& aside = {});
