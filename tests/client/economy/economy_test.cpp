/*
 * Checks balances, balance labels and the item inventory, together with what each leaves in
 * encrypted storage. Both fixtures give the world its storage before they create components, and
 * take coins and items from the authored content. Coins are loaded under a device key that becomes
 * part of their storage key, so the same key finds the same balance again. The inventory keeps its
 * entries as one JSON text, which the tests compare as a whole or replace before loading.
 */
#include <gtest/gtest.h>

#include "client/economy/coin_manager.h"
#include "client/economy/currency_hud.h"
#include "client/economy/inventory.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using EasyTool::EasyInt;

class CoinTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
    }
    // Each call makes a new manager holding the authored coins but no stored balances. A test
    // calls Load with a device key before it works with them.
    CoinManager& Manager() {
        auto& coins = world.CreateObject("coins").AddComponent<CoinManager>();
        coins.data = testsupport::AuthoredContent().coins;
        return coins;
    }
    engine::World world;
};

TEST_F(CoinTest, BalancesAreStoredUnderPrefixDeviceKeyAndName) {
    CoinManager& coins = Manager();
    coins.Load("12345");
    CoinData& gold = *coins.GetData(CoinType::Yellow);
    EXPECT_EQ(gold.StorageKey(), gold.property.cryptoKey + "12345Yellow");
    gold.Increase(EasyInt(40));
    EXPECT_EQ(Encrypted().GetInt(gold.StorageKey()), 40);

    ReopenStorage();
    // This manager has never seen the increase, so its 40 can only come from storage. Loading it
    // again under another key must give 0 and not keep the 40 of the load before.
    CoinManager& again = Manager();
    again.Load("12345");
    EXPECT_EQ(again.GetData(CoinType::Yellow)->value.GetValue(), 40);
    again.Load("99999");
    EXPECT_EQ(again.GetData(CoinType::Yellow)->value.GetValue(), 0);
}

TEST_F(CoinTest, ComparingAndSpending) {
    CoinManager& coins = Manager();
    coins.Load("1");
    CoinData& ruby = *coins.GetData(CoinType::Red);
    ruby.SetValue(EasyInt(30));
    // Starts as true so that the first comparison has to clear it. Compare returns whether the
    // balance covers the price and sets the flag to the opposite: 30 covers 30, but not 31.
    bool insufficient = true;
    EXPECT_TRUE(ruby.Compare(insufficient, EasyInt(30)));
    EXPECT_FALSE(insufficient);
    EXPECT_FALSE(ruby.Compare(insufficient, EasyInt(31)));
    EXPECT_TRUE(insufficient);
    ruby.Decrease(EasyInt(30));
    EXPECT_EQ(Encrypted().GetInt(ruby.StorageKey()), 0);
    // Amounts are also accepted as text: "25" on top of the emptied balance gives 25.
    ruby.Increase(std::string_view("25"));
    EXPECT_EQ(ruby.value.GetValue(), 25);
}

TEST_F(CoinTest, BalanceLabelsShowTheirCurrencyAndATypedRefreshTouchesOnlyIt) {
    CoinManager& coins = Manager();
    coins.Load("1");
    auto& hud = world.CreateObject("hud").AddComponent<CurrencyHUD>();
    hud.coins = engine::HandleOf(coins);
    // Each label starts with its own name as its text, so one that was not refreshed can still be
    // recognised by it.
    auto label = [&](const char* text) {
        auto& t = world.CreateObject(text).AddComponent<engine::Text>();
        t.SetText(text);
        return engine::HandleOf(t);
    };
    auto goldTop = label("gold top");
    auto goldStore = label("gold store");
    auto ruby = label("ruby");
    hud.data = {{CoinType::Yellow, goldTop},
                {CoinType::Red, ruby},
                {CoinType::Blue, {}},  // a slot without a label is skipped
                {CoinType::Yellow, goldStore}};
    coins.GetData(CoinType::Yellow)->SetValue(EasyInt(1250));
    // Changed before the typed refresh, so the ruby label has a new figure it could show. It must
    // keep its old text until the refresh without a type.
    coins.GetData(CoinType::Red)->SetValue(EasyInt(7));
    hud.UpdateGUI(CoinType::Yellow);
    EXPECT_EQ(goldTop->GetText(), "1250");
    EXPECT_EQ(goldStore->GetText(), "1250");
    EXPECT_EQ(ruby->GetText(), "ruby");
    hud.UpdateGUI();
    EXPECT_EQ(ruby->GetText(), "7");
}

TEST_F(CoinTest, ABalanceChangedBehindItsBackIsNotChangedFurther) {
    CoinManager& coins = Manager();
    coins.Load("1");
    CoinData& gold = *coins.GetData(CoinType::Yellow);
    gold.SetValue(EasyInt(100));
    // Flips one bit of the masked number directly, without going through SetValue, so the balance
    // no longer passes its own check.
    gold.value.value.MaskedBits() ^= 0x40;
    EXPECT_FALSE(gold.IsAuthetic());
    gold.Increase(EasyInt(50));
    // Still failing the check after the increase shows that the altered balance was not replaced
    // by a fresh, valid one.
    EXPECT_FALSE(gold.IsAuthetic());
    EXPECT_NE(gold.value.GetValue(), 150);
}

class InventoryTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
    }
    // Returned without loading, so a test that puts its own text into storage has to call Load
    // itself.
    Inventory& Make(const CustomizationDatabase* database) {
        auto& inventory = world.CreateObject("inventory").AddComponent<Inventory>();
        inventory.database = database;
        return inventory;
    }
    engine::World world;
    const CustomizationDatabase* database = &testsupport::AuthoredContent().customDatabase;
};

TEST_F(InventoryTest, RegisteringAndUsingItems) {
    Inventory& inventory = Make(database);
    // Registering the same id again raises the Value of its entry and adds no second one. Id 404
    // leaves no entry, so two remain.
    inventory.Register(0);
    inventory.Register(0);
    inventory.Register(11);
    inventory.Register(404);
    ASSERT_EQ(inventory.inventoryData.size(), 2u);
    EXPECT_EQ(inventory.GetInventoryData(0)->Value, 2);
    EXPECT_EQ(Encrypted().GetString("inventoryData"),
              R"([{"Id":0,"Value":2},{"Id":11,"Value":1}])");
    // Item 11 was held once, so using it removes the entry instead of leaving it at 0. The second
    // Decrease finds nothing and must leave the other entry alone.
    inventory.Decrease(11);
    EXPECT_EQ(inventory.GetInventoryData(11), nullptr);
    EXPECT_FALSE(inventory.AlreadyRegistred(11));
    inventory.Decrease(11);
    EXPECT_EQ(Encrypted().GetString("inventoryData"), R"([{"Id":0,"Value":2}])");
}

TEST_F(InventoryTest, ListsByTypeAndKind) {
    Inventory& inventory = Make(database);
    for (int id : {10, 0, 1, 12}) {
        inventory.Register(id);
    }
    // Items are listed once per type named, so naming the type twice turns two beans into four
    // results, and the second round starts at index 2 with id 0 again.
    auto twice = inventory.GetInventory({InventoryItemType::Bean, InventoryItemType::Bean});
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[0]->id, 0);
    EXPECT_EQ(twice[2]->id, 0);
    // Selects by the item's C++ class, not by a type value as above.
    auto powerUps = inventory.FilterInventory<OutfitInventoryItem>();
    ASSERT_EQ(powerUps.size(), 2u);
    EXPECT_EQ(powerUps[1]->id, 12);
    GenericInventoryManager<HealthInventoryItem> beans;
    beans.Configure(inventory);
    EXPECT_EQ(beans.Data().size(), 2u);
    beans.RemoveData(0);
    // GetData takes a position and not an id: once the first bean is gone, position 0 holds id 1.
    // A position past the end gives null.
    EXPECT_EQ(beans.GetData(0)->id, 1);
    EXPECT_EQ(beans.GetData(5), nullptr);
}

TEST_F(InventoryTest, ItemsGoneFromTheDatabaseLeaveAtTheNextStart) {
    // The unknown id stands between two known ones, so the test also shows that the remaining
    // entries keep their order. The text holds only ids and counts; Load has to connect each entry
    // to its database item.
    Encrypted().SetString("inventoryData",
                          R"([{"Id":0,"Value":3},{"Id":77,"Value":1},{"Id":1,"Value":2}])");
    Inventory& inventory = Make(database);
    inventory.Load();
    ASSERT_EQ(inventory.inventoryData.size(), 2u);
    EXPECT_EQ(inventory.inventoryData[0].Id, 0);
    EXPECT_EQ(inventory.inventoryData[1].Id, 1);
    EXPECT_NE(inventory.inventoryData[1].Item, nullptr);
}

TEST_F(InventoryTest, ADamagedStoredListStartsEmptyAndKeepsTheStoredText) {
    Encrypted().SetString("inventoryData", "[{\"Id\":");
    Inventory& inventory = Make(database);
    inventory.Load();
    EXPECT_TRUE(inventory.inventoryData.empty());
    // Loading must not write the empty list back, since that would overwrite the only copy of the
    // damaged text.
    EXPECT_EQ(Encrypted().GetString("inventoryData"), "[{\"Id\":");
}

}  // namespace
