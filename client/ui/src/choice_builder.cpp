/*
 * Lays out choice lists and whole choice menus in canvas units, with y growing upwards from the
 * parent's centre. A list is a grid of slots over a page row; a menu stacks a title, the list with
 * an optional aside, a feedback line and the buttons. The sizes are worked out first, then each
 * part is placed from them, and handles to the parts are stored in the motor or menu. ChoiceMotor
 * and ChoiceMenu attach their listeners in Awake to whatever these fields hold, so they must be
 * filled before it runs.
 */
#include "client/ui/choice_builder.h"

#include <algorithm>

#include "client/ui/choice_menu.h"
#include "client/ui/choice_slot.h"
#include "client/ui/idioma_config.h"
#include "client/ui/menu_window.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/ui_builder.h"
#include "engine/back_action.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/sprite_library.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace {

using namespace menu_style;

constexpr const char* kTileSprite = "ui/slot";
constexpr float kPageBand = 100;  // the page button's row under the slots
constexpr float kTitleBand = 120;
constexpr float kFeedbackBand = 60;
constexpr float kButtonsBand = 150;
constexpr float kWindowMargin = 60;
constexpr float kMinWindowWidth = 1000;

// Builds one slot and hands its component back through slotOut. The shape decides only where the
// icon and description go; the component's fields are filled the same way for all shapes.
engine::GameObject& BuildSlot(UiBuilder& b, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre, const ChoiceLayout& layout,
                              ChoiceSlot*& slotOut) {
    engine::Vec2 size = layout.slotSize;
    engine::GameObject& o = b.Box(name, parent, centre, size);
    auto& background = o.AddComponent<engine::UiImage>();
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = engine::HandleOf(static_cast<engine::Graphic&>(background));
    auto& slot = o.AddComponent<ChoiceSlot>();
    slot.background = engine::HandleOf(background);
    slot.button = engine::HandleOf(button);

    engine::GameObject* iconBox = nullptr;
    engine::GameObject* textBox = nullptr;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    if (layout.shape == SlotShape::Tile) {
        // Room for a description of two lines inside the tile's border.
        float picture = std::min(size.x, size.y) * 0.5f;
        // In a 200 by 200 tile the picture is 100 high and spans -18 to 82, while the text spans
        // -92 to -28, which leaves 10 units between them.
        iconBox = &b.Box("Icon", o, {0, size.y * 0.16f}, {picture, picture});
        textBox = &b.Box("Description", o, {0, -size.y * 0.3f}, {size.x - 24, size.y * 0.32f});
    } else if (layout.shape == SlotShape::Picture) {
        // In a 200 by 200 slot the picture reaches down to -70 and the text spans -96 to -56, so
        // the two share a strip of 14 units.
        float picture = std::min(size.x, size.y) * 0.7f;
        iconBox = &b.Box("Icon", o, {0, 0}, {picture, picture});
        textBox = &b.Box("Description", o, {0, -size.y * 0.38f}, {size.x - 24, size.y * 0.2f});
    } else {
        background.color = kPanelLight;
        // In a row 120 high the picture is 100 wide and spans 10 to 110 from the left edge. The
        // text then runs from 140 to 10 short of the right edge.
        float picture = size.y - 20;
        iconBox = &b.Box("Icon", o, {-size.x / 2 + 10 + picture / 2, 0}, {picture, picture});
        float textLeft = 30 + picture;
        textBox = &b.Box("Description", o, {textLeft / 2, 0}, {size.x - textLeft - 20, size.y});
        alignment = engine::TextAnchor::MiddleLeft;
    }
    auto& icon = iconBox->AddComponent<engine::UiImage>();
    icon.preserveAspect = true;
    // The icon takes no pointer hits, which leaves them to the button's background behind it.
    icon.raycastTarget = false;
    slot.icon = engine::HandleOf(icon);
    slot.description =
        engine::HandleOf(b.PlainLabel(*textBox, "Text", layout.fontSize, alignment, kText));
    slotOut = &slot;
    return o;
}

}  // namespace

// Gaps lie only between slots: three columns of 200 with a gap of 20 are 3 * 200 + 2 * 20 = 640
// wide.
engine::Vec2 ChoiceLayout::GridSize() const {
    return {columns * slotSize.x + (columns - 1) * gap, rows * slotSize.y + (rows - 1) * gap};
}

namespace {

// The slots and the page row of a list, into the motor's fields.
void BuildGrid(UiBuilder& b, engine::GameObject& area, const std::string& name,
               const ChoiceLayout& layout, ChoiceMotor& motor) {
    engine::Vec2 grid = layout.GridSize();
    // Raised by half the page band, so that slots and page row together are centred in an area of
    // height grid.y + kPageBand.
    engine::GameObject& slots = b.Box(name + " Slots", area, {0, kPageBand / 2}, grid);
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            // The first slot is at the top left and rows go downwards. With a grid 640 wide, slots
            // of 200 and a gap of 20, the column centres are -220, 0 and 220.
            engine::Vec2 centre{
                -grid.x / 2 + layout.slotSize.x / 2 + column * (layout.slotSize.x + layout.gap),
                grid.y / 2 - layout.slotSize.y / 2 - row * (layout.slotSize.y + layout.gap)};
            ChoiceSlot* slot = nullptr;
            BuildSlot(b, slots, name + " Slot " + std::to_string(row * layout.columns + column + 1),
                      centre, layout, slot);
            // The position in slotData is the slot number the motor adds to the page's first
            // entry, so slots must be added row by row in reading order.
            motor.ui.slotData.push_back(engine::HandleOf(*slot));
        }
    }
    // Filled and empty slots share one background here, so an empty one differs by its hidden
    // icon, blank text and disabled button. Rows get no sprite from this and rely on their panel
    // colour.
    if (layout.shape != SlotShape::Row) {
        motor.ui.enableIcon = engine::SpriteLibrary::Of(b.GetWorld()).Find(kTileSprite);
        motor.ui.disableIcon = motor.ui.enableIcon;
    }
    // The slots end at kPageBand / 2 - grid.y / 2, and the row's centre is half a band lower,
    // which comes to -grid.y / 2.
    float pageY = kPageBand / 2 - grid.y / 2 - kPageBand / 2;
    engine::Button& page = b.ButtonBox(name + " Page Button", area, {grid.x / 2 - 150, pageY},
                                       {300, 76}, kNeutral, "nextPage", 30);
    motor.ui.changeButton = engine::HandleOf(page);
    motor.ui.pageText = engine::HandleOf(
        b.PlainLabel(b.Box(name + " Page", area, {grid.x / 2 - 400, pageY}, {160, 76}), "Page Text",
                     30, engine::TextAnchor::MiddleRight, kMutedText));
}

}  // namespace

// Adds a bare list to an existing area, for screens with their own window. The area should be
// grid.y + kPageBand high for the page row to fit.
ChoiceMotor& BuildChoiceList(UiBuilder& b, engine::GameObject& area, const std::string& name,
                             const ChoiceLayout& layout) {
    auto& motor = area.AddComponent<ChoiceMotor>();
    BuildGrid(b, area, name, layout, motor);
    return motor;
}

ChoiceMenu& BuildChoiceMenu(engine::World& world, const std::string& name,
                            const ChoiceLayout& layout, ChoiceMenuButtons buttons,
                            const ChoiceMenuAside& aside) {
    engine::Vec2 grid = layout.GridSize();
    const bool beside = static_cast<bool>(aside.build);
    const float asideWidth = beside ? aside.size.x + kWindowMargin : 0;
    // The taller of list and aside sets the height. A 640 by 420 grid beside a 400 by 600 aside
    // gives a middle of 600 and a window of 640 + 460 + 120 = 1220 by 120 + 600 + 60 + 150 = 930.
    const float middle = std::max(grid.y + kPageBand, beside ? aside.size.y : 0);
    engine::Vec2 size{std::max(kMinWindowWidth, grid.x + asideWidth + 2 * kWindowMargin),
                      kTitleBand + middle + kFeedbackBand + kButtonsBand};
    ChoiceMenu* menu = nullptr;
    // The callback sets menu, which is dereferenced after Instantiate returns, so it must have run
    // by then.
    world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        MenuWindow window = BuildMenuWindow(w, name, kWindowOrder, size);
        UiBuilder b(w, TextTable::Load(kMenuTextsFile));
        engine::GameObject& panel = b.Panel(name + " Panel", *window.content, {0, 0}, size, kPanel);
        menu = &panel.AddComponent<ChoiceMenu>();
        menu->_animation = engine::HandleOf(*window.animation);
        menu->windowParam = std::make_shared<WindowParam>(window.param);

        engine::Text& title = b.PlainLabel(
            b.Box(name + " Title", panel, {0, size.y / 2 - kTitleBand / 2}, {size.x - 80, 80}),
            "Title Text", 50, engine::TextAnchor::MiddleCenter);
        title.fontStyle = engine::FontStyle::Bold;
        menu->_ui.tittle_text = engine::HandleOf(title);

        float listTop = size.y / 2 - kTitleBand;
        float middleY = listTop - middle / 2;
        // Shifted left by half the aside's share, which centres the pair. For a 640 grid and a 400
        // aside the list spans -550 to 90 and the aside 150 to 550, with kWindowMargin between
        // them.
        engine::GameObject& list =
            b.Box(name + " List", panel, {-asideWidth / 2, middleY}, {grid.x, grid.y + kPageBand});
        BuildGrid(b, list, name, layout, *menu);

        float feedbackY = -size.y / 2 + kButtonsBand + kFeedbackBand / 2;
        menu->_ui.feedback_text = engine::HandleOf(b.PlainLabel(
            b.Box(name + " Feedback", panel, {0, feedbackY}, {size.x - 80, kFeedbackBand}),
            "Feedback Text", 32, engine::TextAnchor::MiddleCenter, kMutedText));

        float buttonsY = -size.y / 2 + kButtonsBand / 2;
        bool apply = buttons == ChoiceMenuButtons::CloseAndApply;
        // Alone, the close button is centred. As a pair, the buttons span -470 to -30 and 30 to
        // 470, which fits even the minimum width.
        menu->_ui.closeButton = engine::HandleOf(
            b.ButtonBox(name + " Close Button", panel, {apply ? -250.0f : 0.0f, buttonsY},
                        {440, 100}, kNeutral, "closeButton", 38));
        if (apply) {
            menu->_ui.applyButton =
                engine::HandleOf(b.ButtonBox(name + " Apply Button", panel, {250, buttonsY},
                                             {440, 100}, kConfirm, "applyButton", 38));
        }
        if (beside) {
            float asideX = (grid.x + kWindowMargin) / 2;
            // The aside is built with the same builder, so its translated labels are collected
            // with the menu's own.
            aside.build(b, b.Box(name + " Aside", panel, {asideX, middleY}, aside.size), *menu);
        }
        // Escape and the pad's B are the close button, while it could be pressed.
        window.content->AddComponent<engine::BackAction>().onBack.AddListener(
            [m = engine::HandleOf(*menu)] {
                // The menu is held by handle and looked up at each press, so a press after it is
                // gone does nothing. Configure disables the button when there is no close action,
                // and that blocks this route too.
                engine::Button* close = m ? m->_ui.closeButton.Get() : nullptr;
                if (close && close->interactable) m->Close();
            });
        // Must come after all labels are made: taking the translations moves them out of the
        // builder, and a later label would not be relabelled.
        window.root->AddComponent<IdiomaConfig>().traducao = b.TakeTranslations();
        return *window.root;
    });
    return *menu;
}
