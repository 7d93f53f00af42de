/*
 * Checks the match HUD from both sides: what it shows when the fighter or the inventory pushes to
 * it, and what its buttons and keys do in return. Bars, the transformation and technique buttons
 * and the name are written through the HUD, and OnLocalFighterCreated starts a new life by
 * resetting the bars and refilling the technique and the item pair. The bean tests add the way
 * back, from a key press through the gameplay inventory to the fighter and the owned count.
 * Expected icons and keys are read from the authored content, so a change there does not need a
 * change here.
 */
#include <gtest/gtest.h>

#include "client/arena/hud_item.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/records/customization_database.h"
#include "client/records/inventory_item.h"
#include "engine/canvas.h"
#include "engine/text.h"
#include "hud_fixture.h"

namespace hud_test {
namespace {

using fighter_test::Announcement;

// Authored beans: 0 restores life, 1 energy, 2 soul points.
constexpr int kLifeBean = 0;
constexpr int kEnergyBean = 1;

// The id must exist in the authored database, since the lookup result is dereferenced unchecked.
// The reference cast throws if the item is of another kind.
const HealthInventoryItem& Bean(int id) {
    return dynamic_cast<const HealthInventoryItem&>(
        *testsupport::AuthoredContent().customDatabase.GetInventoryItem(id));
}

TEST(HudBar, FillsToTheValueOverItsFactorWithinTheBar) {
    engine::World world;
    auto& image = world.CreateObject("fill").AddComponent<engine::UiImage>();
    // The second value is what Reset shows and the third is the factor that stands for a full bar.
    // Reset therefore gives 0.5 / 2 = 0.25.
    HUDBar bar{engine::HandleOf(image), 0.5f, 2};
    struct Case {
        float value;
        float fill;
    };
    // A value of 1 over the factor 2 fills half. 3 would give 1.5 and is held at 1, and -1 is held
    // at 0. NaN needs its own row because it compares false with every bound; it has to come out
    // as an empty bar.
    for (Case c : {Case{1, 0.5f}, Case{2, 1}, Case{0.5f, 0.25f}, Case{3, 1}, Case{-1, 0},
                   Case{std::nanf(""), 0}}) {
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar.Fill(), c.fill) << c.value;
    }
    bar.Reset();
    EXPECT_FLOAT_EQ(bar.Fill(), 0.25f);
}

TEST_F(HudTest, BarsShowWhatTheFighterPushes) {
    struct Case {
        const char* what;
        void (HUD::*push)(float);
        float value;
        HUDBar MatchConfigurationUI::*bar;
        float fill;
    };
    // Life is pushed as a fraction already, while energy and soul points are out of 10, so 7.5
    // soul points fill 0.75.
    const Case cases[] = {
        {"life", &HUD::SetHeath, 0.25f, &MatchConfigurationUI::userHealth, 0.25f},
        {"full energy", &HUD::SetEnergy, 10, &MatchConfigurationUI::userCharge, 1},
        {"half energy", &HUD::SetEnergy, 5, &MatchConfigurationUI::userCharge, 0.5f},
        {"soul points", &HUD::SetSoulPoints, 7.5f, &MatchConfigurationUI::userSoulPoint, 0.75f},
        {"no soul points", &HUD::SetSoulPoints, 0, &MatchConfigurationUI::userSoulPoint, 0},
    };
    for (const Case& c : cases) {
        (hud->*c.push)(c.value);
        EXPECT_FLOAT_EQ((Ui().*c.bar).Fill(), c.fill) << c.what;
    }

    // The fighter's own controllers reach the bars through the HUD it was given.
    fighter->ControllerCharging()->ExternalEnergy(4);
    EXPECT_FLOAT_EQ(Ui().userCharge.Fill(), fighter->ChargeEnergy / 10);
    EXPECT_GT(Ui().userCharge.Fill(), 0);
    fighter->Health()->OnDamage(0.3f, 9);
    EXPECT_LT(Ui().userHealth.Fill(), 1);
    EXPECT_NEAR(Ui().userHealth.Fill(), fighter->Health()->Life(), 1e-6f);

    // A new fighter starts from the authored defaults: full life, no energy, no soul points.
    hud->OnLocalFighterCreated(*fighter);
    EXPECT_FLOAT_EQ(Ui().userHealth.Fill(), 1);
    EXPECT_FLOAT_EQ(Ui().userCharge.Fill(), 0);
    EXPECT_FLOAT_EQ(Ui().userSoulPoint.Fill(), 0);
}

TEST_F(HudTest, TheTransformationButtonShowsWhatItOffers) {
    struct Case {
        Alternative offer;
        const char* picture;
        bool pressable;
    };
    // The default offer has a picture but cannot be pressed; the button is open only when there is
    // a step up or down to take.
    for (const Case& c : {Case{Alternative::Alternative1, "ui/control/transform_up", true},
                          Case{Alternative::Default, "ui/control/transform_default", false},
                          Case{Alternative::Alternative2, "ui/control/transform_down", true}}) {
        hud->ConfigureTransformationButton(c.offer);
        EXPECT_EQ(Picture(Ui().image_transformatioButton), c.picture) << EnumName(c.offer);
        EXPECT_EQ(Interactable(Ui().transformationButton), c.pressable) << EnumName(c.offer);
    }
    // An offer with no picture listed shows none, and can still be pressed.
    Ui().spriteAlternative.pop_back();
    // The last picture has just been removed from the list, and Alternative2 is the offer that
    // used it.
    hud->ConfigureTransformationButton(Alternative::Alternative2);
    EXPECT_EQ(Picture(Ui().image_transformatioButton), "hidden");
    EXPECT_TRUE(Interactable(Ui().transformationButton));

    // The fighter's own cycle: full soul points offer up, the confirmed step offers down.
    Ui().spriteAlternative = content.hud.transformationPictures;
    fighter->TransformationController()->Configure({0, 2, 3}, 0);
    fighter->ChargeSP = 10;
    // The call after the assignment is what brings the soul point bar and the button up to date
    // with the new amount.
    fighter->ControllerCharging()->OnChangeSP();
    EXPECT_EQ(Picture(Ui().image_transformatioButton), "ui/control/transform_up");
    EXPECT_FLOAT_EQ(Ui().userSoulPoint.Fill(), 1);
    fighter->Controller()->OnTransformation();
    EXPECT_FLOAT_EQ(Ui().userSoulPoint.Fill(), 0) << "the request spends the soul points";
    // The request alone has only spent the points. This call plays the confirmation, after which
    // the button offers the way down.
    fighter->NetworkPlayer()->OnRequestTransformation(true);
    EXPECT_EQ(Picture(Ui().image_transformatioButton), "ui/control/transform_down");
}

TEST_F(HudTest, TheTechniqueButtonFollowsTheSelectedTechnique) {
    Configure(Announcement("00", 0, {0}));
    std::vector<std::string> icons;
    for (const auto& entry : fighter->Attributes()->TechniqueData()) {
        icons.push_back(entry.Property()->icon);
    }
    // The indices used below run up to 2, so the test stops here if the fighter has another number
    // of techniques.
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(Picture(Ui().image_techniqueButton), "hidden") << "no technique before the spawn";

    hud->OnLocalFighterCreated(*fighter);
    EXPECT_EQ(Picture(Ui().image_techniqueButton), icons[0]);
    // Three changes visit icons 1 and 2 and then wrap to 0, the one shown at the start.
    for (size_t next : {1u, 2u, 0u}) {
        fighter->ControllerTechnique()->ChangeTechnique();
        EXPECT_EQ(Picture(Ui().image_techniqueButton), icons[next]);
    }
}

TEST_F(HudTest, TheNameTakesTheTextAndColourGiven) {
    const engine::Color lime{0.75f, 1, 0, 1};
    // The tags are part of the name on purpose: with rich text off they must come through as
    // characters and not style the label.
    hud->UpdateCharacterName("<b>Kaio</b>", lime);
    EXPECT_EQ(hud->characterName->GetText(), "<b>Kaio</b>");
    EXPECT_EQ(hud->characterName->color, lime);
    EXPECT_FALSE(hud->characterName->richText) << "a name is shown as typed";
}

TEST_F(HudTest, TheItemPairOpensAndClosesWithTheBeans) {
    const std::string defaultIcon = content.hud.itemDefaultIcon;
    // Nothing to reset before the first fill.
    Ui().ResetBean();
    EXPECT_EQ(Picture(Beans().execute_button_image), defaultIcon);
    EXPECT_FALSE(Beans().Initialized);

    // The second argument is the number of kinds on offer. Two opens the switch button, one does
    // not touch it, and only ResetBean closes it again, which is why the same call with 1 gives a
    // closed switch here and an open one after the call with 2.
    Ui().InitBean(Bean(kEnergyBean), 1);
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kEnergyBean).gameplayIcon);
    EXPECT_TRUE(Interactable(Beans().execute_button));
    EXPECT_FALSE(Interactable(Beans().switch_button)) << "one item leaves the switch as it was";
    Ui().InitBean(Bean(kLifeBean), 2);
    EXPECT_TRUE(Interactable(Beans().switch_button));
    Ui().InitBean(Bean(kEnergyBean), 1);
    EXPECT_TRUE(Interactable(Beans().switch_button)) << "one item leaves the switch as it was";

    Ui().ResetBean();
    EXPECT_EQ(Picture(Beans().execute_button_image), defaultIcon);
    EXPECT_FALSE(Interactable(Beans().execute_button));
    EXPECT_FALSE(Interactable(Beans().switch_button));
    EXPECT_FALSE(Beans().Initialized);
}

// Adds key presses and owned counts to the HUD fixture, for tests that go through the gameplay
// inventory.
class BeanBarTest : public HudTest {
protected:
    // The release gets a frame of its own, so pressing the same key twice in a row counts as two
    // presses.
    void Press(engine::Key key) {
        world.GetInput().SetKey(key, true);
        f.Frames(1);
        world.GetInput().SetKey(key, false);
        f.Frames(1);
    }
    // An entry that is gone and one with no units both read as 0, so a test that cares about
    // removal has to ask AlreadyRegistred as well.
    int Owned(int id) const {
        const InventoryData* entry = inventory->GetInventoryData(id);
        return entry ? entry->Value : 0;
    }
    GameplayInventory& Bar() { return *hub->GameplayInventory.Get(); }
};

TEST_F(BeanBarTest, TheKeysUseAndCycleTheOwnedBeansOnTheFighter) {
    // Leaves one life bean and two energy beans: two kinds, so the switch opens, and a second
    // energy unit to show that using one closes the kind while a unit is still owned.
    for (int id : {kLifeBean, kEnergyBean, kEnergyBean}) {
        inventory->Register(id);
    }
    // The fighter has to be hurt first, or the life bean would have nothing to restore and the
    // comparison with hurt would fail.
    fighter->Health()->OnDamage(0.5f, 9);
    const float hurt = fighter->Health()->Life();
    hud->OnLocalFighterCreated(*fighter);
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kLifeBean).gameplayIcon);
    EXPECT_TRUE(Interactable(Beans().switch_button));

    const engine::Key use = content.hud.useItem.keys.at(0);
    const engine::Key change = content.hud.switchItem.keys.at(0);
    // With two kinds, the first change goes from life to energy and the second wraps back to life.
    Press(change);
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kEnergyBean).gameplayIcon);
    Press(change);
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kLifeBean).gameplayIcon) << "wraps";

    Press(use);
    EXPECT_GT(fighter->Health()->Life(), hurt);
    EXPECT_EQ(Owned(kLifeBean), 0);
    EXPECT_FALSE(inventory->AlreadyRegistred(kLifeBean)) << "the last unit goes";
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kEnergyBean).gameplayIcon);
    EXPECT_FALSE(Interactable(Beans().switch_button)) << "one kind left";
    EXPECT_TRUE(Interactable(Beans().execute_button));

    const float energy = fighter->ChargeEnergy;
    Press(use);
    EXPECT_GT(fighter->ChargeEnergy, energy);
    EXPECT_EQ(Owned(kEnergyBean), 1) << "one unit of two";
    EXPECT_FALSE(Interactable(Beans().execute_button)) << "the kind is out until the next fill";
    EXPECT_EQ(Picture(Beans().execute_button_image), content.hud.itemDefaultIcon);
    Press(use);
    EXPECT_EQ(Owned(kEnergyBean), 1) << "a disabled button uses nothing";

    // Filling the pair again reads the inventory, where one energy bean is left, so the kind that
    // was closed after its use returns.
    hud->OnLocalFighterCreated(*fighter);
    EXPECT_TRUE(Interactable(Beans().execute_button)) << "the next life has it again";
    EXPECT_EQ(Picture(Beans().execute_button_image), Bean(kEnergyBean).gameplayIcon);
}

TEST_F(BeanBarTest, NoBeansLeaveThePairClosedAndNothingIsUsedWithoutAFighter) {
    hud->OnLocalFighterCreated(*fighter);
    EXPECT_FALSE(Interactable(Beans().execute_button));
    EXPECT_FALSE(Interactable(Beans().switch_button));
    // With no kind filled in, both calls must leave the pair on its default icon.
    Bar().Use();  // logged, nothing happens
    Bar().Change();
    EXPECT_EQ(Picture(Beans().execute_button_image), content.hud.itemDefaultIcon);

    inventory->Register(kLifeBean);
    // The bean was registered after the first fill, so the pair shows it only once it is filled
    // again.
    hud->OnLocalFighterCreated(*fighter);
    ASSERT_TRUE(Interactable(Beans().execute_button));
    world.Destroy(fighter->GetGameObject());
    // The frame lets the destruction take effect before the bean is used. From here on the fighter
    // pointer must not be followed.
    f.Frames(1);
    Bar().Use();
    EXPECT_EQ(Owned(kLifeBean), 1) << "a bean with nobody to drink it stays owned";
}

TEST_F(HudTest, AFightsCanvasesKeepOutOfTheFocusAndTheirControlsShowPictures) {
    for (const char* name : {"HUD Canvas", "On-screen Controls"}) {
        engine::GameObject* object = world.Find(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->GetComponent<engine::Canvas>()->focusNavigation,
                  engine::FocusNavigation::Off)
            << name;
        // Both canvases hang directly under the HUD, which is what lets a single SetActive at the
        // end hide them together.
        EXPECT_EQ(object->GetTransform().Parent(), &hud->GetTransform()) << name;
    }
    // The pictured controls' labels give way to their pictures; the others keep theirs.
    engine::GameObject* technique = world.Find("Technique Button");
    engine::GameObject* jump = world.Find("Jump Button");
    ASSERT_TRUE(technique && jump);
    // Searches the button's whole subtree, so a label left anywhere beneath the picture would be
    // found.
    EXPECT_FALSE(technique->GetComponentInChildren<engine::Text>());
    EXPECT_TRUE(jump->GetComponentInChildren<engine::Text>());
    // Hiding the HUD hides the controls with it.
    hud->GetGameObject().SetActive(false);
    // The button still exists; the lookup by name passes over objects that are inactive through a
    // parent, so finding nothing means it is hidden.
    EXPECT_FALSE(world.Find("Jump Button"));
}

}  // namespace
}  // namespace hud_test
