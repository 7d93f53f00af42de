// The spawn window's items button and the power-up selection behind it, on the real
// "Multiplayer" scene: what the list offers, equipping for the next life, an item spent
// meanwhile, the way back to the spawn window, and the price button's modes.
#include <gtest/gtest.h>

#include "arena_fixture.h"
#include "client/appearance/customization_manager.h"
#include "client/arena/arena_chat.h"
#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/records/global_purchase_data.h"
#include "client/stores/base_inventory_window.h"
#include "client/stores/generic_inventory.h"
#include "client/stores/purchase_object.h"
#include "client/ui/choice_menu.h"
#include "client/ui/choice_slot.h"
#include "engine/sprite_library.h"
#include "engine/ui_image.h"
#include "support/ui_driver.h"

namespace arena_test {
namespace {

// Item ids, as the inventory registers them and as customItemData lists them for the next life.
constexpr int kFlameAura = 10;     // +3 power
constexpr int kChampionBelt = 11;  // +2 defense
constexpr int kSwiftWraps = 12;
constexpr int kHealthBean = 0;

// Every test starts in the arena with the spawn window up. The helpers look the widgets up on each
// call instead of keeping pointers to them.
class ItemWindowTest : public ArenaTest {
protected:
    // In the arena with the spawn window open, its buttons usable.
    void SetUp() override {
        ArenaTest::SetUp();
        Enter();
        Spawn().OnGameReady();
        Seconds(1);
        // A fatal failure in SetUp keeps the test body from running, so no test starts from a
        // spawn window that is not ready.
        ASSERT_EQ(Buttons(), "usable");
    }
    void OpenItems() {
        ui.Click("Items Button");
        Seconds(1);
        ASSERT_TRUE(ItemWindowOpen());
    }

    BaseInventoryWindow& Window() {
        engine::GameObject* canvas = world.Find("Items Canvas");
        EXPECT_NE(canvas, nullptr);
        // Inactive objects are included so that the window is also found while closed; the price
        // button test relies on this, as it never opens the window.
        return *canvas->GetComponentInChildren<BaseInventoryWindow>(engine::IncludeInactive::Yes);
    }
    ChoiceMenu& Menu() { return *Window()._choice; }
    PurchaseObject& Price() { return *Window()._purchaseObject; }
    // Goes by whether the world finds this object, not by the state of the window component.
    bool ItemWindowOpen() { return world.Find("Items Item") != nullptr; }
    // A reference to the hub's own list, so a test can also assign to it to set up an earlier
    // choice.
    std::vector<int>& Equipped() { return hub->CustomizationManager->customItemData; }
    // The slots that can be pressed.
    int UsableSlots() {
        int usable = 0;
        for (const auto& slot : Menu().ui.slotData) {
            // A bool adds 0 or 1, so this counts the interactable slots and passes over the rest.
            usable += slot->button->interactable;
        }
        return usable;
    }
    std::string Panel() {
        // Gives "Flame Aura x1" for a chosen item, and " x" when both texts are empty.
        return Window()._ui.name_text->GetText() + " x" + Window()._ui.value_text->GetText();
    }

    // Tab until that widget has the focus, a few steps at most.
    bool TabTo(const std::string& name) {
        // Presses nothing if the widget already has the focus, and gives up after eight presses.
        // The caller learns from the result whether it was reached, so the tests do not fix the
        // exact tab order.
        for (int i = 0; i < 8 && ui.Focused() != name; ++i) {
            ui.Press(engine::Key::Tab);
        }
        return ui.Focused() == name;
    }

    testsupport::UiDriver ui{world};
};

TEST_F(ItemWindowTest, WithNoPowerUpOwnedTheListIsEmptyAndNothingCanBeEquipped) {
    hub->Inventory->Register(kHealthBean);  // a bean is no power-up
    OpenItems();
    EXPECT_FALSE(SpawnWindowOpen());
    EXPECT_EQ(Menu()._ui.tittle_text->GetText(), "Weapon Selection");
    EXPECT_EQ(UsableSlots(), 0);
    EXPECT_FALSE(Menu()._ui.applyButton->interactable);
    EXPECT_EQ(Panel(), " x");
    // The icon is hidden by its alpha, 0 for hidden and 1 for shown.
    EXPECT_EQ(Window()._ui.icon_image->color.a, 0);
    EXPECT_EQ(Price().price_text->GetText(), "");
    EXPECT_EQ(Menu()._ui.feedback_text->GetText(), "You own no power-ups yet.");
    // With nothing chosen, a click on the price button must leave the equipped list alone.
    ui.Click("Items Price Button");
    EXPECT_TRUE(Equipped().empty());
}

TEST_F(ItemWindowTest, EquippingMakesTheChosenPowerUpTheOnlyOneForTheNextLife) {
    // Five registrations give three slots: Flame Aura in slot 1, Swift Wraps in slot 2 and
    // Champion Belt in slot 3. The bean is skipped, and the second Swift Wraps raises the amount
    // to 2 instead of taking a slot.
    hub->Inventory->Register(kFlameAura);
    hub->Inventory->Register(kHealthBean);
    hub->Inventory->Register(kSwiftWraps);
    hub->Inventory->Register(kSwiftWraps);
    hub->Inventory->Register(kChampionBelt);
    Equipped() = {kChampionBelt};  // chosen before, not used yet
    OpenItems();
    // The power-ups in the order they were obtained; the first is chosen as the window opens.
    EXPECT_EQ(UsableSlots(), 3);
    EXPECT_EQ(Panel(), "Flame Aura x1");
    EXPECT_EQ(Window()._ui.description_text->GetText(),
              "A burning aura and +3 power for one life.");
    EXPECT_EQ(Window()._ui.icon_image->color.a, 1);
    EXPECT_EQ(Price().price_text->GetText(), "Equip");
    EXPECT_EQ(Menu()._ui.feedback_text->GetText(), "");
    ui.Click("Items Slot 2");
    EXPECT_EQ(Panel(), "Swift Wraps x2");

    ui.Click("Items Price Button");
    // The earlier choice is replaced, not added to: {11} becomes {12}.
    EXPECT_EQ(Equipped(), std::vector<int>{kSwiftWraps});
    EXPECT_EQ(hub->Inventory->GetInventoryData(kSwiftWraps)->Value, 2)
        << "used up only at the respawn";
    Seconds(1);
    EXPECT_FALSE(ItemWindowOpen());
    EXPECT_TRUE(SpawnWindowOpen());
    EXPECT_EQ(Buttons(), "usable");

    // Equipping again replaces it.
    OpenItems();
    ui.Click("Items Slot 3");
    ui.Click("Items Price Button");
    // Checked with no time run since the click, so the list changes at once, while the return to
    // the spawn window above is given a second.
    EXPECT_EQ(Equipped(), std::vector<int>{kChampionBelt});
}

TEST_F(ItemWindowTest, APowerUpSpentWhileTheWindowIsOpenIsNeitherShownNorEquipped) {
    hub->Inventory->Register(kFlameAura);
    hub->Inventory->Register(kSwiftWraps);
    OpenItems();
    // Chosen while still owned, so the panel and the window's choice point at Swift Wraps before
    // both amounts drop from 1 to 0.
    ui.Click("Items Slot 2");
    hub->Inventory->Decrease(kSwiftWraps);
    hub->Inventory->Decrease(kFlameAura);
    // The slot is still there, but its item is spent, so pressing it must not move the choice to
    // Flame Aura.
    ui.Click("Items Slot 1");
    EXPECT_EQ(Panel(), "Swift Wraps x1") << "the panel keeps what it showed";
    // The choice is still Swift Wraps, now spent as well, so ownership has to be checked again at
    // the moment of equipping.
    ui.Click("Items Price Button");
    EXPECT_TRUE(Equipped().empty());
    Seconds(1);
    EXPECT_TRUE(ItemWindowOpen()) << "the window stays for another choice";
}

TEST_F(ItemWindowTest, ClosingReopensTheSpawnWindowWithItsButtonsAsTheyWere) {
    hub->Inventory->Register(kFlameAura);
    // The close button, then Escape and the pad's B, each of which is the way back.
    const std::function<void()> ways[] = {
        [this] { ui.Click("Items Close Button"); },
        [this] { ui.Press(engine::Key::Escape); },
        [this] { ui.PressPad(engine::GamepadButton::B); },
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        // Adds the index to any failure message, which tells which of the three ways broke.
        SCOPED_TRACE(i);
        OpenItems();
        ways[i]();
        Seconds(1);
        EXPECT_FALSE(ItemWindowOpen());
        EXPECT_TRUE(SpawnWindowOpen());
        EXPECT_EQ(Buttons(), "usable");
        // Opening the window already chooses the first power-up, but leaving without the price
        // button must not equip it.
        EXPECT_TRUE(Equipped().empty());
    }
    // Escape and B must act on the item window alone and not set off a spawn behind it.
    EXPECT_EQ(room_.respawns, 0);
}

TEST_F(ItemWindowTest, TheKeyboardAloneEquipsAPowerUpAndSpawns) {
    hub->Inventory->Register(kFlameAura);
    hub->Inventory->Register(kSwiftWraps);
    // Tab steps through the spawn window's buttons to the items button.
    ASSERT_TRUE(TabTo("Items Button"));
    ui.Press(engine::Key::Return);
    Seconds(1);
    ASSERT_TRUE(ItemWindowOpen());
    ASSERT_TRUE(TabTo("Items Slot 1"));
    // Right moves the focus to the next slot, and Return then presses it; the panel is read after
    // both.
    ui.Press(engine::Key::Right);
    EXPECT_EQ(ui.Focused(), "Items Slot 2");
    ui.Press(engine::Key::Return);
    EXPECT_EQ(Panel(), "Swift Wraps x1");
    ASSERT_TRUE(TabTo("Items Price Button"));
    ui.Press(engine::Key::Return);
    EXPECT_EQ(Equipped(), std::vector<int>{kSwiftWraps});
    Seconds(1);
    ASSERT_TRUE(SpawnWindowOpen());
    ASSERT_TRUE(TabTo("Spawn Button"));
    ui.Press(engine::Key::Return);
    Seconds(1);
    EXPECT_EQ(room_.respawns, 1);
    EXPECT_FALSE(arena->arenaChat->IsChatOpened()) << "no Return went to the chat";
}

TEST_F(ItemWindowTest, ThePriceButtonShowsAPriceAVideoOrAText) {
    // Only the type and the price are set here and only the purchase type below, so each keeps the
    // defaults for the rest.
    GlobalPurchaseData coins;
    coins.Type = CoinType::Red;
    coins.Price = EasyTool::EasyInt(12);
    GlobalPurchaseData video;
    video.PurchaseType = GlobalPurchaseType::Advertising;
    const std::string redIcon = hub->coinManager->GetData(CoinType::Red)->Property().icon;
    // The desktop has no advertising network, so no video picture of its own.
    const std::string videoIcon = "ui/coin/blue";
    hub->propaganda->advertisingIcon = videoIcon;
    // An empty icon in the table means that none is shown, so an empty name here would turn the
    // price case into a check for a hidden icon.
    ASSERT_FALSE(redIcon.empty());
    struct Case {
        const char* name;
        std::function<void(BaseInventoryWindow&)> configure;
        bool videoReady;
        std::string text;
        std::string icon;  // empty: none shown
        bool usable;
    };
    // The price case is usable with no video ready, while the two video cases differ in nothing
    // but that flag. The text case expects an unusable button, because setting a text does not
    // enable it.
    const Case cases[] = {
        {"a price", [&](BaseInventoryWindow& w) { w.ConfigurePurchaseButton(coins); }, false, "12",
         redIcon, true},
        {"a video, none ready", [&](BaseInventoryWindow& w) { w.ConfigurePurchaseButton(video); },
         false, "", videoIcon, false},
        {"a video, one ready", [&](BaseInventoryWindow& w) { w.ConfigurePurchaseButton(video); },
         true, "", videoIcon, true},
        {"a text", [](BaseInventoryWindow& w) { w.ConfigurePurchaseButton("Equip"); }, false,
         "Equip", "", false},
        {"cleared", [](BaseInventoryWindow& w) { w.ClearPurchaseButton(); }, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind. Without it, the text case would follow a ready
        // video and find the button still enabled.
        Price().EnableButton(false);
        // Set before configuring, because the video button takes its usable state from it at that
        // point.
        adverts->rewardedReady = c.videoReady;
        c.configure(Window());
        EXPECT_EQ(Price().price_text->GetText(), c.text);
        engine::UiImage& icon = *Price().icon_image;
        EXPECT_EQ(icon.color.a, c.icon.empty() ? 0 : 1);
        if (!c.icon.empty()) {
            EXPECT_EQ(icon.sprite, engine::SpriteLibrary::Of(world).Find(c.icon));
        }
        EXPECT_EQ(Price().button->interactable, c.usable);
    }
}

}  // namespace
}  // namespace arena_test
