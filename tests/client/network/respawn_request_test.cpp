/*
 * Checks the respawn message that RespawRequest builds from a StaticComponents hub, once with
 * components running over stored settings and once with a bare hub. Settings are stored before the
 * components are registered and run a frame. The announcement is JSON holding more JSON, so
 * UserNetworkData is parsed first and CustomNetworkData from its data text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/appearance/customization_manager.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/respawn_request.h"
#include "client/records/character.h"
#include "client/records/custom_network_data.h"
#include "client/records/user_network_data.h"
#include "client/stores/upgrade_manager.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

class RespawnRequestTest : public testsupport::DataDirTest {};

TEST_F(RespawnRequestTest, AnnouncesTheProfilesSkinLevelsColourAndUpgrades) {
    // The key ends in 00, the id of the character looked up below. Level 2 comes back twice: as
    // characterTransformation 2 and as the list [0,1,2], which runs from 0 up to the level.
    Encrypted().SetInt("Transformacao00", 2);
    Encrypted().SetInt("nicknameColor", 1);
    engine::World world;
    world.Provide(*storage);
    RegisterStaticComponentsTemplate(world, AuthoredContent());
    StaticComponents& hub = *StaticComponents::Instance(world);
    world.Frame(0.02f);
    hub.CustomizationManager->InsertIntoCustomData(3);

    protocol::to_server::RespawPlayer request = RespawRequest(hub);
    auto record = UserNetworkData::FromJson(request.announcement);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->characterTransformation, 2);
    // No skin was stored, so the skin is 0 and the outfit expected below is that of SkinShop[0].
    EXPECT_EQ(record->characterSkin, 0);
    EXPECT_EQ(record->nicknameColor, 1);
    auto custom = CustomNetworkData::FromJson(record->data);
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ(custom->transformationData, "[0,1,2]");
    const GlobalAPI::Character& kaio = *AuthoredContent().FindCharacter("00");
    EXPECT_EQ(custom->raceType, kaio.Race);
    EXPECT_EQ(custom->customizeData, OutfitListJson(kaio.SkinShop[0].OutfitData));
    EXPECT_EQ(custom->customItemData, "[3]");

    nlohmann::json upgrades = nlohmann::json::parse(request.upgradeList);
    ASSERT_TRUE(upgrades.is_array());
    EXPECT_EQ(upgrades.size(), hub.upgradeManager->GetUpgradeValue().size());
    for (const auto& entry : upgrades) {
        EXPECT_TRUE(entry.contains("Type"));
        EXPECT_EQ(entry["Value"], 0.0);
    }
    EXPECT_EQ(request.reserved, 0);
}

TEST_F(RespawnRequestTest, AHubWithoutManagersAnnouncesEmptyParts) {
    StaticComponents hub;
    protocol::to_server::RespawPlayer request = RespawRequest(hub);
    EXPECT_TRUE(UserNetworkData::FromJson(request.announcement).has_value());
    // Without an upgrade manager the list is still valid JSON, an empty array rather than empty
    // text.
    EXPECT_EQ(request.upgradeList, "[]");
    EXPECT_EQ(request.rank, 0);
}

}  // namespace
