/*
 * Checks how the portrait in the fight HUD turns a look, given as a list of customize elements,
 * into icons in its slots. The fixture builds a portrait by hand with four slots and a small
 * colour database; a test passes it elements through Show and then reads the slots' icons, colours
 * and places. A slot that finds no matching element is dropped from the portrait permanently, so
 * the order of Show calls within a test matters. The last test runs the same rules on the authored
 * HUD, with a fighter configured from an announcement.
 */
#include <gtest/gtest.h>

#include "client/appearance/customize_character.h"
#include "client/appearance/customize_character_slot.h"
#include "client/arena/gameplay_hud.h"
#include "client/records/attributes.h"
#include "client/records/customization_database.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "hud_fixture.h"

namespace hud_test {
namespace {

using L = ItemLayer;
using T = ItemType;

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Portrait icons of the built art, so that the slots show real sprites.
constexpr const char* kHair = "hud/outfit/hair_spiky";
constexpr const char* kOtherHair = "hud/outfit/hair_short";

// Tests address the slots by index, so the order built in the constructor is part of the contract:
// 0 body, 1 hair, 2 gloves, 3 second-layer cloth.
class PortraitTest : public ::testing::Test {
protected:
    PortraitTest() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        database.colorTransformation.data = {kGrey, kBlue};
        // Index 1 picks blue out of {grey, blue}. A portrait that ignored the level and took the
        // first colour would show grey and fail.
        level.transformationColorIndex = 1;
        portrait = &world.CreateObject("Portrait").AddComponent<GameplayHUD>();
        portrait->UseDatabase(&database);
        for (auto [type, layer] : {std::pair{T::Body, L::Layer1},
                                   {T::Hair, L::Layer1},
                                   {T::Gloves, L::Layer1},
                                   {T::Cloth, L::Layer2}}) {
            engine::GameObject& object = BuildCustomizeCharacterSlot(world);
            auto* slot = object.GetComponent<CustomizeCharacterSlot>();
            slot->Configure(type, layer, 0);
            slot->ConfigureColor(kGreen);
            // Each slot is kept twice: the portrait's list loses the slots it drops, while the
            // plain pointers in slots still reach them, so a test can check that a dropped slot's
            // icon is off.
            portrait->slotData.push_back(engine::HandleOf(*slot));
            slots.push_back(slot);
        }
    }

    // An element whose portrait icon is `icon`, coloured by `type`, first colour red.
    CustomizeElement Element(T itemType, L layer, const char* icon,
                             ColorType type = ColorType::UserChoice) {
        // Elements point at their look, so earlier looks must not move when another is added. A
        // deque keeps references valid across emplace_back; a vector could reallocate and leave
        // those pointers dangling.
        auto& look = looks.emplace_back();
        look.gameplayUI.icon = icon;
        look.gameplayUI.rect = {{4, -6}, {120, 110}};
        look.gameplayUI.OverrideType = type;
        CustomizeElement element;
        element.ItemObject = &look;
        element.type = itemType;
        element.layer = layer;
        element.ColorData = {kRed, kBlue};
        return element;
    }
    void Show(const std::vector<CustomizeElement>& elements) {
        // The level goes in before the elements, since the Transformation colour is chosen by the
        // level's index.
        portrait->Init(&level);
        portrait->Configure(elements);
    }
    // Reads the portrait's own list, so the result shows which slots are left and in what order.
    std::vector<T> SlotTypes() const {
        std::vector<T> types;
        for (const auto& slot : portrait->slotData) {
            types.push_back(slot->type);
        }
        return types;
    }

    engine::World world;
    CustomizationDatabase database;
    BaseAttribute level;
    std::deque<ItemProperty> looks;
    GameplayHUD* portrait = nullptr;
    std::vector<CustomizeCharacterSlot*> slots;  // body, hair, gloves, second cloth
};

TEST_F(PortraitTest, ASlotTakesTheIconPlaceAndColourOfTheItemItShows) {
    struct Case {
        ColorType type;
        engine::Color color;
    };
    for (const Case& c :
         {Case{ColorType::None, engine::Color::White()}, Case{ColorType::UserChoice, kRed},
          Case{ColorType::Transformation, kBlue}, Case{ColorType::RaceSettings, kGreen}}) {
        // The slot's own colour is set again before each case, so RaceSettings has to end up green
        // even though the case before it turned the icon blue.
        slots[0]->ConfigureColor(kGreen);
        // The look names an item for all four slots. Leaving one out would remove its slot, and
        // later rounds of the loop would run on a smaller portrait.
        Show({Element(T::Body, L::Layer1, kHair, c.type), Element(T::Hair, L::Layer1, kHair),
              Element(T::Gloves, L::Layer1, kHair), Element(T::Cloth, L::Layer2, kHair)});
        EXPECT_EQ(slots[0]->icon->color, c.color) << EnumName(c.type);
    }
    CustomizeCharacterSlot& body = *slots[0];
    ASSERT_TRUE(body.icon->sprite);
    EXPECT_EQ(body.icon->sprite->name, kHair);
    EXPECT_TRUE(body.icon->Enabled());
    EXPECT_EQ(body.rect->anchoredPosition, (engine::Vec2{4, -6}));
    EXPECT_EQ(body.rect->sizeDelta, (engine::Vec2{120, 110}));
}

TEST_F(PortraitTest, ASlotShowsTheLastItemOfItsTypeWhateverItsLayer) {
    // Two hair elements compete for slot 1, which was configured for Layer1. The Layer2 one comes
    // later in the list and wins, so for hair neither the layer nor being first decides.
    Show({Element(T::Hair, L::Layer1, kHair), Element(T::Body, L::Layer1, kHair),
          Element(T::Hair, L::Layer2, kOtherHair), Element(T::Gloves, L::Layer1, kHair),
          Element(T::Cloth, L::Layer2, kHair)});
    EXPECT_EQ(slots[1]->icon->sprite->name, kOtherHair);
}

TEST_F(PortraitTest, ALookWithoutAnItemTakesItsSlotAwayForGood) {
    // The second cloth needs an element of its own layer; a first cloth does not keep it.
    Show({Element(T::Body, L::Layer1, kHair), Element(T::Hair, L::Layer1, kHair),
          Element(T::Cloth, L::Layer1, kHair)});
    // Four slots shrink to two: gloves have no element here, and the only cloth is on Layer1 while
    // the slot asks for Layer2.
    EXPECT_EQ(SlotTypes(), (std::vector<T>{T::Body, T::Hair}));
    EXPECT_FALSE(slots[2]->icon->Enabled()) << "gloves";
    EXPECT_FALSE(slots[3]->icon->Enabled()) << "second cloth";

    // Now the look has both missing items, in the right layers. The two slots are already off the
    // portrait's list, so nothing fills them.
    Show({Element(T::Body, L::Layer1, kHair), Element(T::Hair, L::Layer1, kHair),
          Element(T::Gloves, L::Layer1, kOtherHair), Element(T::Cloth, L::Layer2, kHair)});
    EXPECT_EQ(SlotTypes(), (std::vector<T>{T::Body, T::Hair}));
    EXPECT_FALSE(slots[2]->icon->Enabled()) << "the gloves do not come back";
}

// The authored portrait, drawn when the fighter is configured from its announcement.
TEST_F(HudTest, TheFightersLookBuildsThePortraitFromItsItems) {
    Configure(fighter_test::Announcement("00", 0, {0}));
    const GameplayHUD& portrait = *hub->GameplayHUD.Get();
    const CustomizeCharacter& rig = *fighter->Customize();
    ASSERT_FALSE(portrait.slotData.empty());
    EXPECT_LT(portrait.slotData.size(), content.hud.portraitSlots.size())
        << "this skin wears no gloves, tail or accessory";
    for (const auto& slot : portrait.slotData) {
        // The loop has no break on purpose: a later element of the same type overwrites an earlier
        // one, which matches the rule that the last item of a type is shown.
        const CustomizeElement* shown = nullptr;
        for (const CustomizeElement& element : rig.ElementData()) {
            if (element.type == slot->type) shown = &element;
        }
        ASSERT_TRUE(shown) << EnumName(slot->type);
        EXPECT_EQ(Picture(slot->icon), shown->ItemObject->gameplayUI.icon) << EnumName(slot->type);
    }
    EXPECT_EQ(portrait._cProperty, rig.BaseAttribute());
}

}  // namespace
}  // namespace hud_test
