/*
 * Pays out rewards from the authored content against a real service hub and checks what they leave
 * behind, either in the hub's components or in the encrypted store. The fixture builds the hub on
 * a data folder, and the tests look rewards up by name, call Reward and read the result straight
 * away, without running a frame in between.
 */
#include <gtest/gtest.h>

#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/progression/experience_manager.h"
#include "client/progression/reward.h"
#include "client/records/customization_database.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

class RewardTest : public testsupport::DataDirTest {
protected:
    // Storage and the template have to be in the world before Instance asks for the hub; the frame
    // then lets the new hub run once before a test touches it.
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
        RegisterStaticComponentsTemplate(world, testsupport::AuthoredContent());
        hub = StaticComponents::Instance(world);
        world.Frame(0.02f);
    }
    // An unknown name throws with that name in the message, so a renamed record fails the test
    // instead of yielding a null reward.
    const BaseReward& Named(const std::string& name) {
        for (const auto& reward : testsupport::AuthoredContent().rewards) {
            if (reward->name == name) return *reward;
        }
        throw std::out_of_range(name);
    }

    engine::World world;
    StaticComponents* hub = nullptr;
};

TEST_F(RewardTest, EveryKindPaysOutAtOnce) {
    int balanceRefreshes = 0;
    // The hook is static and captures a local by reference, so it is cleared below before that
    // local goes away.
    RewardRefresh::balances = [&] { ++balanceRefreshes; };
    Named("gold_250").Reward();
    Named("gold_250").Reward();
    EXPECT_EQ(hub->coinManager->GetData(CoinType::Yellow)->value.GetValue(), 500);
    EXPECT_EQ(balanceRefreshes, 2);
    RewardRefresh::balances = nullptr;

    Named("exp_200").Reward();
    EXPECT_EQ(hub->Experience->experience.GetValue(), 200);

    Named("bean_health").Reward();
    Named("bean_health").Reward();
    EXPECT_EQ(hub->Inventory->GetInventoryData(0)->Value, 2);

    Named("unlock_rena").Reward();
    EXPECT_TRUE(Encrypted().GetBool("PersonagemLiberado02"));

    Named("licence_tigerman_radiant_3").Reward();
    EXPECT_TRUE(Encrypted().GetBool("LicenseTigerman13"));
    EXPECT_TRUE(CustomizationDatabase::IsLicenceUnlocked(Encrypted(), Race::Tigerman, 13));
    EXPECT_FALSE(CustomizationDatabase::IsLicenceUnlocked(Encrypted(), Race::Human, 13));

    bool called = false;
    Named("kaio_radiant_2").Reward([&] { called = true; });
    EXPECT_TRUE(called);
}

TEST_F(RewardTest, ATransformationRewardReplacesTheStoredLevel) {
    // The stored level starts above the reward's, so ending at 2 shows a plain overwrite: neither
    // the higher of the two nor their sum 5.
    Encrypted().SetInt("Transformacao00", 3);
    Named("kaio_radiant_2").Reward();
    EXPECT_EQ(Encrypted().GetInt("Transformacao00"), 2);
}

TEST_F(RewardTest, ATamperedCurrencyAmountPaysNothing) {
    DiamondReward forged;
    forged.coinType = CoinType::Red;
    forged.value.SetValue(30);
    // Flipping a bit in the masked storage goes round SetValue, so the amount no longer passes as
    // genuine and the balance stays 0 instead of rising by about 30.
    forged.value.value.MaskedBits() ^= 0x2;
    forged.Reward();
    EXPECT_EQ(hub->coinManager->GetData(CoinType::Red)->value.GetValue(), 0);
}

}  // namespace
