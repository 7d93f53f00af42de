/*
 * Checks paging, locking and callbacks of the choice menu by clicking its widgets by name and
 * reading its slots. The fixture builds a menu with three slots; Show fills and opens it and
 * gathers the chosen indexes in selected_. Configure brings the entries and the callback, and
 * dataIndex is the page, counted from 1. A chosen slot is reported by its index in the whole list,
 * not by its place on the page. The last test builds the list alone inside another screen and
 * expects the same behaviour.
 */
#include <gtest/gtest.h>

#include "client/records/inventory_item.h"
#include "client/ui/choice_builder.h"
#include "client/ui/choice_menu.h"
#include "client/ui/choice_slot.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/ui_builder.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "widget_test.h"

namespace {

// The text carries the index, so a slot's caption tells which entry it shows.
SlotList Entries(int count) {
    SlotList entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(std::make_shared<SlotObject>("ui/rank/0", "entry " + std::to_string(i)));
    }
    return entries;
}

class ChoiceTest : public ::testing::Test {
protected:
    ChoiceTest()
        : menu_(BuildChoiceMenu(app_.world, "Test", ChoiceLayout{},
                                ChoiceMenuButtons::CloseAndApply)) {}

    void Show(int count) {
        menu_.Configure(Entries(count), [this](int index) { selected_.push_back(index); });
        menu_.Open();
        ui_.Run(0.5f);
    }
    // Counts from 0 while the widget names count from 1: Slot(1) is "Test Slot 2". The index is
    // not checked, so it has to be below SlotCount().
    ChoiceSlot& Slot(int i) { return *menu_.ui.slotData[static_cast<size_t>(i)]; }
    std::vector<std::string> Page() {
        std::vector<std::string> shown;
        for (int i = 0; i < menu_.SlotCount(); ++i) {
            // A slot that cannot be clicked reads as "-", whether it is empty or the list is
            // locked.
            shown.push_back(Slot(i).button->interactable ? Slot(i).description->GetText() : "-");
        }
        return shown;
    }

    // The world has to be declared before menu_, which refers to a menu built in it by the
    // constructor.
    testsupport::WidgetWorld app_;
    testsupport::UiDriver& ui_ = app_.ui;
    ChoiceMenu& menu_;
    std::vector<int> selected_;
};

TEST_F(ChoiceTest, SevenEntriesOnThreeSlotsPageThroughAndBackToTheFirst) {
    Show(7);
    using Row = std::vector<std::string>;
    EXPECT_EQ(Page(), (Row{"entry 0", "entry 1", "entry 2"}));
    ui_.Click("Test Page Button");
    EXPECT_EQ(Page(), (Row{"entry 3", "entry 4", "entry 5"}));
    EXPECT_EQ(menu_.ui.pageText->GetText(), "2 / 3");
    // The second page starts at entry 3, and this is its second slot, so the callback gets 3 + 1 =
    // 4.
    ui_.Click("Test Slot 2");
    EXPECT_EQ(selected_, std::vector<int>{4});
    ui_.Click("Test Page Button");
    EXPECT_EQ(Page(), (Row{"entry 6", "-", "-"}));
    EXPECT_EQ(Slot(1).icon->color.a, 0) << "an empty slot shows no icon";
    ui_.Click("Test Slot 3");
    // Calls the menu directly, past the disabled button, with the slot's index from 0. The menu
    // itself has to refuse an empty slot.
    menu_.SelectSlot(2);
    EXPECT_EQ(selected_, std::vector<int>{4}) << "an empty slot names no entry";
    // Unlocking must wake only the slots that hold an entry.
    menu_.EnableButtons(true);
    EXPECT_FALSE(Slot(2).button->interactable);
    ui_.Click("Test Page Button");
    EXPECT_EQ(menu_.dataIndex, 1);
}

TEST_F(ChoiceTest, AListThatFitsOnePageHasNoPageButton) {
    Show(3);
    EXPECT_FALSE(menu_.ui.changeButton->interactable);
    EXPECT_FALSE(ui_.Shown("Test Page Button"));
    // With a single page the step forward ends on page 1 again.
    menu_.ChangeSlot(true);
    EXPECT_EQ(menu_.dataIndex, 1);
    menu_.EnableButtons(true);
    EXPECT_FALSE(menu_.ui.changeButton->interactable);
}

TEST_F(ChoiceTest, EnableButtonsLocksAndUnlocksTheList) {
    // Four entries need two pages, so the page button is in use and its locking can be seen.
    Show(4);
    menu_.EnableButtons(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Slot(i).button->interactable) << i;
    }
    EXPECT_FALSE(menu_.ui.changeButton->interactable);
    menu_.EnableButtons(true);
    EXPECT_TRUE(Slot(2).button->interactable);
    EXPECT_TRUE(menu_.ui.changeButton->interactable);
}

TEST_F(ChoiceTest, AnEntryWithoutAnIconShowsTheFilledSlotPicture) {
    menu_.Configure({std::make_shared<SlotReference>("Brazil", "")}, [](int) {});
    // Checked first, because two missing sprites would be equal and pass the comparison below.
    ASSERT_TRUE(Slot(0).icon->sprite);
    EXPECT_EQ(Slot(0).icon->sprite, menu_.ui.enableIcon);
    EXPECT_EQ(Slot(0).description->GetText(), "Brazil");
}

TEST_F(ChoiceTest, AShorterListKeepsThePageOnlyWhileItHasOne) {
    Show(9);
    menu_.ChangeSlot(true);
    menu_.ChangeSlot(true);
    // Eight entries still fill three pages, 3 + 3 + 2, so page 3 stays. The two entries after that
    // make one page, so the menu falls back to page 1.
    menu_.Configure(Entries(8), [](int) {});
    EXPECT_EQ(menu_.dataIndex, 3) << "the page is kept";
    menu_.Configure(Entries(2), [](int) {});
    EXPECT_EQ(menu_.dataIndex, 1) << "a list that ends before the page shows its last page";
    EXPECT_EQ(Page(), (std::vector<std::string>{"entry 0", "entry 1", "-"}));
}

TEST_F(ChoiceTest, TheWindowsButtonsFollowTheirActionsAndEscapeIsClose) {
    int closes = 0;
    int applies = 0;
    menu_.ConfigureTittle("Play Option");
    // The close action comes first and the apply action second. A null action leaves its button
    // disabled, and the entries set by Show leave both as they are.
    menu_.Configure(ChoiceMenuData([&] { ++closes; }, nullptr));
    Show(3);
    EXPECT_FALSE(menu_._ui.applyButton->interactable);
    EXPECT_TRUE(menu_._ui.closeButton->interactable);
    ui_.Click("Test Apply Button");
    ui_.Press(engine::Key::Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(applies, 0);
    menu_.Configure(ChoiceMenuData(nullptr, [&] { ++applies; }));
    ui_.Click("Test Apply Button");
    // Close has no action now, so Escape does nothing and closes stays at 1.
    ui_.Press(engine::Key::Escape);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(closes, 1);
    menu_.Feedback("Connecting..");
    EXPECT_EQ(menu_._ui.feedback_text->GetText(), "Connecting..");
    EXPECT_EQ(menu_._ui.tittle_text->GetText(), "Play Option");
}

TEST_F(ChoiceTest, InventoryItemsShowOnlyTheirIcons) {
    HealthInventoryItem bean;
    bean.name = "Senzu";
    bean.icon = "ui/coin/green";
    menu_.Configure(std::vector<const BaseInventoryItem*>{&bean}, [](int) {});
    ASSERT_TRUE(Slot(0).icon->sprite);
    EXPECT_EQ(Slot(0).icon->sprite->name, "ui/coin/green");
    // The item has a name, yet the slot leaves its caption empty.
    EXPECT_TRUE(Slot(0).description->GetText().empty());
    EXPECT_FALSE(Slot(1).button->interactable);
}

TEST(ChoiceList, AListInsideAnotherScreenPagesAndReportsItsEntries) {
    testsupport::WidgetWorld app;
    // Filled in by the callback below, which has to run before Instantiate returns, as the list is
    // used right after.
    ChoiceMotor* list = nullptr;
    app.world.Instantiate([&](engine::World& w) -> engine::GameObject& {
        engine::GameObject& canvas = w.CreateObject("Store Canvas");
        canvas.AddComponent<engine::Canvas>();
        UiBuilder b(w, TextTable::Load(kMenuTextsFile));
        engine::GameObject& area = b.Box("Store Area", canvas, {0, 0}, {1200, 700});
        list = &BuildChoiceList(b, area, "Characters",
                                ChoiceLayout{2, 2, {260, 260}, 20, SlotShape::Tile, 28});
        return canvas;
    });
    std::vector<int> chosen;
    // Two by two slots make four to a page, so six entries take two pages. Entry 3 is the last on
    // the first page, and entry 5 can be clicked only after turning it.
    list->Configure(Entries(6), [&](int index) { chosen.push_back(index); });
    app.ui.Click("entry 3");
    app.ui.Click("Characters Page Button");
    app.ui.Click("entry 5");
    EXPECT_EQ(chosen, (std::vector<int>{3, 5}));
    EXPECT_EQ(list->ui.pageText->GetText(), "2 / 2");
}

}  // namespace
