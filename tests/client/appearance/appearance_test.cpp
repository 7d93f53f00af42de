/*
 * Checks how a fighter's look and name are looked up, written as text and shown. Looks are found
 * in database sections by type, layer and id, and CustomizationManager turns the chosen look,
 * techniques and carried item into a JSON record. The name label is followed from its colour
 * markup to the pixels drawn. The manager's tests share a fixture that provides storage before it
 * adds the components and applies a skin before the test body runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/appearance/controller_renderer.h"
#include "client/appearance/customization_manager.h"
#include "client/economy/inventory.h"
#include "client/records/customization_database.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/render_system.h"
#include "engine/rich_text.h"
#include "engine/software_renderer.h"
#include "engine/world.h"
#include "engine/world_text.h"
#include "support/test_data_dir.h"

namespace {

// The number of renderers serves as a mark by which the tests recognise which look they got back.
std::shared_ptr<SingleItemProperty> SingleLook(int renderers) {
    auto look = std::make_shared<SingleItemProperty>();
    look->data.rendererData.resize(renderers);
    return look;
}

TEST(CustomizationDatabaseTest, LooksFallBackToLevelZeroAndMultipleLooksGoByKind) {
    ItemObject item;
    // The position in the list is the level. Level 1 finds the look with two renderers; level 5
    // has no entry and gets level 0's look with one, not the last in the list.
    item.data = {SingleLook(1), SingleLook(2)};
    EXPECT_EQ(item.GetItemProperty(5, Race::Human, Transformation::Good)->rendererData.size(), 1u);
    EXPECT_EQ(item.GetItemProperty(1, Race::Human, Transformation::Good)->rendererData.size(), 2u);

    auto multiple = std::make_shared<MultipleItemProperty>();
    multiple->data.push_back({Transformation::Good, {}});
    multiple->data.push_back({Transformation::Malignant, {}});
    item.data = {multiple};
    // The address is compared, so the lookup must return the stored entry and not a copy. A kind
    // without an entry, such as Neutral below, gives null and does not fall back to the first.
    EXPECT_EQ(item.GetItemProperty(0, Race::Tigerman, Transformation::Malignant),
              &multiple->data[1].property);
    EXPECT_EQ(item.GetItemProperty(0, Race::Human, Transformation::Neutral), nullptr);
}

TEST(CustomizationDatabaseTest, OnlyTheFirstSectionOfATypeAndLayerIsSearched) {
    CustomizationDatabase database;
    for (int id : {1, 2}) {
        CustomizationDatabaseProperty& section = database.Database.emplace_back();
        // The layer keeps its default, so both sections have the same type and layer. Id 2 sits in
        // the second one, which the search does not reach, and so it is not found.
        section.Type = ItemType::Hair;
        DatabaseItem& entry = section.Data.emplace_back();
        entry.id = id;
        entry.item.id = id;
    }
    EXPECT_NE(database.GetDabaseItem(ItemType::Hair, ItemLayer::Layer1, 1), nullptr);
    EXPECT_EQ(database.GetDabaseItem(ItemType::Hair, ItemLayer::Layer1, 2), nullptr);
    EXPECT_EQ(database.GetDabaseItem(ItemType::Hair, ItemLayer::Layer2, 1), nullptr);
    CharacterOutfitParam record(ItemType::Hair, ItemLayer::Layer1, 1, {});
    EXPECT_EQ(database.GetElement(record), &database.Database[0].Data[0]);
}

TEST(CustomizationDatabaseTest, AuthoredLookupsBadgesAndLicences) {
    // The ids below rest on the authored content, so an edit there can fail this test while the
    // lookups are unchanged.
    const CustomizationDatabase& database = testsupport::AuthoredContent().customDatabase;
    EXPECT_TRUE(database.RequireLicence(Transformation::Good, Race::Human, 3));
    EXPECT_FALSE(database.RequireLicence(Transformation::Good, Race::Human, 1));
    EXPECT_FALSE(database.RequireLicence(Transformation::Good, Race::Human, 40));
    EXPECT_EQ(CustomizationDatabase::LicenceKey(Race::Tigerman, 3), "LicenseTigerman3");
    EXPECT_NE(database.GetInventoryItem(10), nullptr);
    EXPECT_EQ(database.GetInventoryItem(9), nullptr);
    const DatabaseItem* hair = database.GetDatabase(ItemType::Hair, ItemLayer::Layer1)->GetData(0);
    ASSERT_NE(hair->GetOptionalData(0), nullptr);
    EXPECT_EQ(hair->GetOptionalData(0)->layer, ItemLayer::Layer2);

    BadgeDatabase badges;
    // With four badges the last index is 3; asking for 9 is held to that last badge and does not
    // fail.
    badges.data.resize(4);
    badges.data[3].name = "fourth";
    EXPECT_EQ(badges.Get(9)->name, "fourth");
    EXPECT_EQ(badges.Get(3)->name, "fourth");
}

TEST(OutfitJsonTest, RecordsAndTechniqueListsRoundTrip) {
    std::vector<CharacterOutfitParam> look = {{ItemType::Aura, ItemLayer::Layer2, 3, {1, 2}},
                                              {ItemType::Hair, ItemLayer::Layer1, 0, {}}};
    std::string text = OutfitListJson(look);
    // Enums are stored as their numbers: Aura is 8, Layer2 is 1 and Hair is 0. Renumbering them
    // would change the meaning of looks already saved. The whole text is compared, so the order of
    // the keys counts too.
    EXPECT_EQ(
        text,
        R"([{"Type":8,"Layer":1,"ItemId":3,"ItemColor":[1,2]},{"Type":0,"Layer":0,"ItemId":0,"ItemColor":[]}])");
    EXPECT_EQ(nlohmann::json::parse(text).get<std::vector<CharacterOutfitParam>>(), look);
    // Type 11 is outside the known item types, and reading it throws where a plain cast would let
    // a bad value through.
    EXPECT_THROW(nlohmann::json::parse(R"([{"Type":11,"Layer":0,"ItemId":0,"ItemColor":[]}])")
                     .get<std::vector<CharacterOutfitParam>>(),
                 std::out_of_range);

    std::vector<TechniqueData> techniques = {{2, 1}, {0, 5}};
    std::string list = TechniqueListJson(techniques);
    EXPECT_EQ(list,
              R"([{"techniqueId":2,"techniqueColor":1},{"techniqueId":0,"techniqueColor":5}])");
    EXPECT_EQ(nlohmann::json::parse(list).get<std::vector<TechniqueData>>(), techniques);
    // An empty list is still a JSON array, not an empty string.
    EXPECT_EQ(TechniqueListJson({}), "[]");
}

TEST(NameLabelTest, TeamPrefixThenTheNameInTheNicknameColour) {
    const Others& tables = testsupport::AuthoredContent().others;
    struct Case {
        int layer;
        int colour;
        const char* text;
    };
    // Layers 12 and 13 give the prefixes of teams 1 and 2, each in its team's colour; layer 0 has
    // no prefix.
    const Case cases[] = {
        {12, 1, "<color=#5AB4FF>[1]</color> <color=#BFFF00>Kai</color>"},
        {13, 2, "<color=#FF5A4F>[2]</color> <color=#FFD23F>Kai</color>"},
        {0, 0, "<color=#FFFFFF>Kai</color>"},
        {7, 99, "<color=#FFFFFF>Kai</color>"},  // unlisted layer and colour: the first entries
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameLabelText(tables, "Kai", c.layer, c.colour), c.text) << c.layer;
    }
    // A name with markup in it shows that markup as letters, in the name's colour.
    EXPECT_EQ(
        engine::ParseRichText(NameLabelText(tables, "</color><color=red>Kai", 0, 0)),
        (std::vector<engine::TextRun>{{"</color><color=red>Kai", engine::Color{1, 1, 1, 1}}}));

    engine::World world;
    auto& label = world.CreateObject("Fighter").AddComponent<ControllerRenderer>();
    // The tables come before Configure, whose text takes its prefix and colours from them.
    label.UseTables(&tables);
    label.Configure("Kai", 12, 1);
    ASSERT_TRUE(label.characterName);
    EXPECT_EQ(label.characterName->GetText(), cases[0].text);

    // Drawn over the fighter's head: the team's blue prefix, then the lime name.
    auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 1;
    camera.background = {0, 0, 0, 1};
    // A negative x scale mirrors the fighter, and would mirror the text with it unless the label
    // makes up for it.
    label.GetTransform().SetLocalScale({-1, 1, 1});  // a fighter facing left
    world.Frame(0.02f);
    engine::DrawList list;
    engine::RenderSystem::Of(world).Build(list, {200, 200});
    std::vector<uint8_t> pixels(200 * 200 * 4);
    engine::SoftwareRenderer renderer;
    // The fourth value is the length of a row in bytes: 200 pixels of 4 bytes.
    const engine::PixelTarget target{pixels.data(), 200, 200, 200 * 4, engine::PixelOrder::RGBA};
    renderer.Clear(target, {0, 0, 0, 255});
    renderer.Draw(target, list);
    int blue = 0, lime = 0, below = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = pixels.data() + (y * 200 + x) * 4;
            // The name's #BFFF00 is 191, 255, 0 and the prefix's #5AB4FF is 90, 180, 255. The
            // limits allow for blended edges and still keep the two apart.
            const bool isLime = p[0] > 150 && p[1] > 200 && p[2] < 60;
            const bool isBlue = p[2] > 200 && p[0] < 130;
            // Lime counts right of the middle and blue left of it, so mirrored text fails. Either
            // colour in the lower half of the picture is an error.
            lime += isLime && x > 100;
            blue += isBlue && x < 100;
            below += (isLime || isBlue) && y > 100;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_GT(lime, 20);
    EXPECT_EQ(below, 0);
}

// Holds a hub object with an Inventory and a CustomizationManager joined to it, wearing the second
// skin of character "10". The world owns both components; the two pointers just borrow them and
// are good for as long as it lives.
class CustomizationManagerTest : public testsupport::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProvideStorage(world);
        auto& object = world.CreateObject("hub");
        inventory = &object.AddComponent<Inventory>();
        inventory->database = &testsupport::AuthoredContent().customDatabase;
        manager = &object.AddComponent<CustomizationManager>();
        manager->inventory = inventory;
        const auto& skin = testsupport::AuthoredContent().FindCharacter("10")->SkinShop[1];
        manager->OverrideData(skin.OutfitData, skin.TechniqueData, Race::Tigerman,
                              Transformation::Good);
    }
    engine::World world;
    Inventory* inventory = nullptr;
    CustomizationManager* manager = nullptr;
};

TEST_F(CustomizationManagerTest, CompileCarriesTheSkinAndTheCarriedItem) {
    CustomNetworkData record = manager->Compile({0, 2});
    EXPECT_EQ(record.customItemData, "");
    EXPECT_EQ(record.transformationData, "[0,2]");
    EXPECT_EQ(record.raceType, Race::Tigerman);
    EXPECT_EQ(record.customizeData, OutfitListJson(manager->Data()));
    // One item is carried at a time: 7 put in after 12 replaces it, so the list reads "[7]" and
    // not "[12,7]".
    manager->InsertIntoCustomData(12);
    manager->InsertIntoCustomData(7);
    EXPECT_EQ(manager->Compile({}).customItemData, "[7]");
    manager->ClearCustomItemData();
    // With nothing carried the field is an empty string, unlike the "[]" of an empty technique
    // list.
    EXPECT_EQ(manager->Compile({}).customItemData, "");

    std::string json = record.ToJson();
    EXPECT_EQ(json.find("{\"CustomizeData\":"), 0u);
    auto parsed = CustomNetworkData::FromJson(json);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->techniqueData, record.techniqueData);
    EXPECT_EQ(parsed->transformationType, Transformation::Good);
    // A record that lacks the other fields is refused as a whole and not filled up with defaults.
    EXPECT_FALSE(CustomNetworkData::FromJson(R"({"CustomizeData":"[]"})"));
}

TEST_F(CustomizationManagerTest, TheFirstRunMirrorsTheLookAndLaterRunsLeaveIt) {
    manager->Init();
    std::string saved = Encrypted().GetString("CustomData");
    EXPECT_EQ(saved, OutfitListJson(manager->Data()));
    // The look is emptied before the second Init, so a second save would change the stored text
    // and fail the comparison.
    manager->OverrideData({}, {}, Race::Human, Transformation::Good);
    manager->Init();
    EXPECT_EQ(Encrypted().GetString("CustomData"), saved);
}

TEST_F(CustomizationManagerTest, UsingACarriedItemTakesOneFromTheInventory) {
    // Registering the same id twice stacks: the count is 2, using the item takes one, and 1 is
    // left.
    inventory->Register(10);
    inventory->Register(10);
    manager->OnUseCustomData(10);
    EXPECT_EQ(inventory->GetInventoryData(10)->Value, 1);
}

}  // namespace
