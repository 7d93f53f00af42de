/*
 * Drives fighters' rigs through outfits and levels and checks the slots that result. Most tests
 * build a look with Apply and read the slots back through Group, which leaves out the ones not in
 * use. Slots are borrowed from the fixture's one pool and register their animators with the
 * fighter's broadcaster, so the counts of both show whether slots were reused or freed. A second
 * look or level applied to the same rig tells a full redraw from a smaller change.
 */
#include <gtest/gtest.h>

#include "client/records/override_item.h"
#include "rig_fixture.h"

namespace rigtest {
namespace {

using L = ItemLayer;
using T = ItemType;

TEST_F(RigTest, TriggersReachEveryRegisteredAnimatorAndTheLastOneIsKept) {
    engine::GameObject& fighter = world.CreateObject("Fighter");
    auto& broadcaster = fighter.AddComponent<ControllerAnimation>();
    std::vector<engine::Animator*> animators;
    auto controller = engine::AnimatorController::Find(world, "rigtest/follow");
    for (int i = 0; i < 12; ++i) {
        engine::GameObject& slot = world.CreateObject("slot", &fighter.GetTransform());
        slot.AddComponent<engine::SpriteRenderer>();
        auto& animator = slot.AddComponent<engine::Animator>();
        animator.SetController(controller);
        broadcaster.Register(animator);
        animators.push_back(&animator);
    }
    broadcaster.Register(*animators[0]);  // a redrawn slot registers again
    EXPECT_EQ(broadcaster.RegisteredCount(), 12u);
    EXPECT_EQ(broadcaster.LastAnimation(), "");

    broadcaster.UpdateAnimation("E");
    EXPECT_EQ(broadcaster.LastAnimation(), "E");
    for (engine::Animator* animator : animators) {
        EXPECT_EQ(animator->CurrentState(), "E");
    }

    // One animator leaves by Deregister and one by the destruction of its object: 12 - 1 - 1 = 10.
    // The frame in between lets the destruction take effect before the next trigger.
    broadcaster.Deregister(*animators[3]);
    world.Destroy(animators[4]->GetGameObject());
    world.Frame(0.02f);
    broadcaster.UpdateAnimation("R");
    EXPECT_EQ(broadcaster.RegisteredCount(), 10u);
    EXPECT_EQ(animators[3]->CurrentState(), "E");
    EXPECT_EQ(animators[5]->CurrentState(), "R");
}

TEST_F(RigTest, EachRecordBecomesAGroupOfSlotsWithItsLayersColoursAndOrder) {
    CustomizeCharacter& rig = MakeFighter();
    Apply(rig,
          {Record(T::Hair, L::Layer1, 0), Record(T::Hair, L::Layer2, 0, {2}),
           Record(T::Cloth, L::Layer1, 2), Record(T::Body, L::Layer1, 0)},
          0);

    auto hair = Group(rig, T::Hair);
    ASSERT_EQ(hair.size(), 2u);
    EXPECT_EQ(hair[0]->Tint(), kRed);
    EXPECT_EQ(hair[1]->Tint(), kGreen);
    EXPECT_EQ(hair[1]->relevance, 20);
    // The sorting order is the relevance plus 2, here 20 + 2; the gloves of relevance 200 give 202
    // in a later test.
    EXPECT_EQ(hair[1]->renderer->SortingOrder(), 22);
    EXPECT_EQ(hair[1]->index, 1);
    auto ponytail = Group(rig, T::Hair, L::Layer2);
    ASSERT_EQ(ponytail.size(), 1u);
    EXPECT_EQ(ponytail[0]->Tint(), kBlue);
    // The look's own colours win over the player's choice.
    ASSERT_EQ(Group(rig, T::Cloth).size(), 1u);
    EXPECT_EQ(Group(rig, T::Cloth)[0]->Tint(), kYellow);
    // A layer of ColorType None is white whatever the player chose.
    EXPECT_EQ(Group(rig, T::Body)[1]->Tint(), engine::Color::White());

    ASSERT_EQ(rig.ElementData().size(), 4u);
    EXPECT_EQ(rig.ElementData()[3].layer, L::Layer2);  // second pieces follow the first pass
    EXPECT_EQ(Broadcaster(rig).RegisteredCount(), 6u);
    for (auto* slot : hair) {
        EXPECT_TRUE(slot->Shown());
    }
}

TEST_F(RigTest, RecordsThatResolveToNothingAreSkippedAndBadColoursDrawWhite) {
    struct Case {
        const char* name;
        std::vector<CharacterOutfitParam> look;
        size_t slots;
    };
    // The ponytail is reached through the first hair piece, so alone it gives 0 slots, and an id
    // past that hair's single second piece leaves just the hair's 2 layers. A bad colour does not
    // cost a slot: index 17 in a palette of four still gives 1, and one colour for three layers
    // still gives 3.
    const Case cases[] = {
        {"second piece without its first", {Record(T::Hair, L::Layer2, 0)}, 0},
        {"unknown item", {Record(T::Cloth, L::Layer1, 9)}, 0},
        {"section that does not exist", {Record(T::Pants, L::Layer1, 0)}, 0},
        {"second piece out of range",
         {Record(T::Hair, L::Layer1, 0), Record(T::Hair, L::Layer2, 4)},
         2},
        {"colour outside the palette", {Record(T::Cloth, L::Layer1, 1, {17})}, 1},
        {"fewer colours than layers", {Record(T::Cloth, L::Layer1, 0, {1})}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomizeCharacter& rig = MakeFighter();
        Apply(rig, c.look, 0);
        size_t slots = 0;
        for (const auto& handle : rig.slotData) {
            if (handle->enabled) ++slots;
        }
        EXPECT_EQ(slots, c.slots);
    }
    CustomizeCharacter& rig = MakeFighter();
    Apply(rig, {Record(T::Cloth, L::Layer1, 0, {1})}, 0);
    auto cloth = Group(rig, T::Cloth);
    ASSERT_EQ(cloth.size(), 3u);
    // The list {1} gives layer 0 the palette's second colour; layers 1 and 2 have no entry and
    // fall back to white.
    EXPECT_EQ(cloth[0]->Tint(), kGreen);
    EXPECT_EQ(cloth[2]->Tint(), engine::Color::White());
}

TEST_F(RigTest, AnItemLookedAtPastItsLevelsDrawsItsFirstLook) {
    CustomizeCharacter& rig = MakeFighter();
    // Boots have looks for levels 0 and 1 only. Level 3 falls back to look 0 with its 1 layer, not
    // to the nearest look, which has 2.
    Apply(rig, {Record(T::Boots, L::Layer1, 0)}, 3);
    EXPECT_EQ(Group(rig, T::Boots).size(), 1u);
    CustomizeCharacter& other = MakeFighter();
    Apply(other, {Record(T::Boots, L::Layer1, 0)}, 1);
    EXPECT_EQ(Group(other, T::Boots).size(), 2u);
}

TEST_F(RigTest, AColourOverrideTintsOneLayerAndTheNextLevelRestoresThePlayersColour) {
    CustomizeCharacter& rig = MakeFighter();
    const std::vector<CharacterOutfitParam> look = {Record(T::Hair, L::Layer1, 0)};
    // Level 1 of the database overrides only hair layer 1, with palette index 2, blue. Layer 0
    // keeps the player's red.
    Apply(rig, look, 1);
    auto hair = Group(rig, T::Hair);
    EXPECT_EQ(hair[0]->Tint(), kRed);
    EXPECT_EQ(hair[1]->Tint(), kBlue);
    EXPECT_TRUE(hair[1]->isOverride);
    EXPECT_FALSE(hair[0]->isOverride);

    Apply(rig, look, 2);
    // The group is asked for anew, since a rebuild may put other slots in it. Layer 1 returns to
    // the record's index 1, green, although hair is not an item redrawn at every level.
    EXPECT_EQ(Group(rig, T::Hair)[1]->Tint(), kGreen);
    EXPECT_FALSE(Group(rig, T::Hair)[1]->isOverride);
}

TEST_F(RigTest, ARebuildRedrawsOnlyWhatChangesWithTheLevel) {
    CustomizeCharacter& rig = MakeFighter();
    const std::vector<CharacterOutfitParam> look = {Record(T::Hair, L::Layer1, 0),
                                                    Record(T::Gloves, L::Layer1, 0)};
    Apply(rig, look, 0);
    EXPECT_EQ(Group(rig, T::Gloves)[0]->Tint(), kLevelColor[0]);
    // Marks that only a redraw would wash away.
    Group(rig, T::Hair)[0]->ConfigureColor(kYellow);
    Group(rig, T::Gloves)[0]->renderer->SetSortingOrder(-5);

    Apply(rig, look, 1);
    // Hair is not redrawn at a new level, and level 1 overrides only its layer 1, so the mark on
    // layer 0 survives. The gloves are redrawn: they take the colour of level 1 and lose the -5.
    EXPECT_EQ(Group(rig, T::Hair)[0]->Tint(), kYellow);
    EXPECT_EQ(Group(rig, T::Gloves)[0]->Tint(), kLevelColor[1]);
    EXPECT_EQ(Group(rig, T::Gloves)[0]->renderer->SortingOrder(), 202);
    // Two hair slots and one for the gloves; the second application created none.
    EXPECT_EQ(pool->CreatedCount(), 3u);
}

TEST_F(RigTest, ALevelThatHidesAPartBringsItBackOnlyForItemsRedrawnAtEveryLevel) {
    struct Case {
        const char* name;
        CharacterOutfitParam cloth;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"item drawn once", Record(T::Cloth, L::Layer1, 1), false},
        {"item redrawn at every level", Record(T::Cloth, L::Layer1, 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomizeCharacter& rig = MakeFighter();
        Apply(rig, {c.cloth}, 0);
        ASSERT_EQ(Group(rig, T::Cloth).size(), 1u);
        // Both cases share the pool, so the count is compared with its value just before the
        // hiding instead of a fixed number.
        size_t freeBefore = pool->FreeCount();

        Apply(rig, {c.cloth}, 2);
        EXPECT_TRUE(Group(rig, T::Cloth).empty());
        EXPECT_EQ(pool->FreeCount(), freeBefore + 1);

        Apply(rig, {c.cloth}, 3);
        auto cloth = Group(rig, T::Cloth);
        // A part that does not come back may leave an empty group or a slot that is not shown;
        // both count as hidden.
        bool shown = !cloth.empty() && cloth[0]->Shown();
        EXPECT_EQ(shown, c.drawnAgain);
    }
}

TEST_F(RigTest, AGroupWithFewerLayersFreesTheRestAndPooledSlotsGoBack) {
    CustomizeCharacter& rig = MakeFighter();
    Apply(rig, {Record(T::Cloth, L::Layer1, 0)}, 0);
    ASSERT_EQ(Group(rig, T::Cloth).size(), 3u);
    EXPECT_EQ(pool->FreeCount(), 0u);

    // There is no Init here: the level stays the same and only the outfit changes, so these two
    // calls alone must free the spare slots.
    rig.Configure({Record(T::Cloth, L::Layer1, 1)});
    rig.ConfigureElement();
    EXPECT_EQ(Group(rig, T::Cloth).size(), 1u);
    EXPECT_EQ(rig.slotData.size(), 1u);
    EXPECT_EQ(pool->FreeCount(), 2u);
    EXPECT_EQ(Broadcaster(rig).RegisteredCount(), 1u);
    // Freed slots must be hidden and moved from the fighter back under the pool's object, or they
    // would stay tied to a fighter that no longer uses them.
    for (const auto& free : pool->data) {
        EXPECT_FALSE(free->Shown());
        EXPECT_EQ(&free->GetTransform().Parent()->GetGameObject(), &pool->GetGameObject());
    }

    // A group the look no longer has is removed at the next application.
    rig.Configure({Record(T::Hair, L::Layer1, 0)});
    rig.ConfigureElement();
    EXPECT_TRUE(Group(rig, T::Cloth).empty());
    EXPECT_EQ(pool->FreeCount(), 1u);  // three back, two lent to the hair
}

TEST_F(RigTest, SlotsGivenBackByOneFighterServeTheNextAsNew) {
    CustomizeCharacter& first = MakeFighter();
    // Takes three cloth and two hair slots. Level 1 marks one hair slot as an override, a flag
    // that must be gone when the second fighter borrows slots.
    Apply(first, {Record(T::Cloth, L::Layer1, 0), Record(T::Hair, L::Layer1, 0)}, 1);
    Broadcaster(first).UpdateAnimation("D");
    first.OnDeath();
    EXPECT_TRUE(first.slotData.empty());
    EXPECT_EQ(pool->FreeCount(), 5u);
    world.Destroy(first.GetGameObject());
    world.Frame(0.02f);

    CustomizeCharacter& second = MakeFighter();
    Apply(second, {Record(T::Boots, L::Layer1, 0), Record(T::Aura, L::Layer1, 0)}, 0);
    // The second look needs 2 slots and 5 are free, so nothing new is created.
    EXPECT_EQ(pool->CreatedCount(), 5u);
    for (auto* slot : {Group(second, T::Boots)[0], Group(second, T::Aura)[0]}) {
        EXPECT_FALSE(slot->isOverride);
        EXPECT_TRUE(slot->OnUse);
        EXPECT_EQ(slot->animator->CurrentState(), "I");  // not the last fighter's defeat
        EXPECT_EQ(&slot->GetTransform().Parent()->GetGameObject(), &second.GetGameObject());
    }
    // Slots lent but not drawn (an item that is not redrawn, taken after the first
    // application) still belong to their new group.
    second.Configure({Record(T::Boots, L::Layer1, 0), Record(T::Aura, L::Layer1, 0),
                      Record(T::Tail, L::Layer1, 0)});
    second.ConfigureElement();
    ASSERT_EQ(second.slotData.size(), 3u);
    // Walks slotData directly because Group would leave out slots that are lent but not enabled.
    for (const auto& handle : second.slotData) {
        const bool known = handle->IsGroup(T::Boots, L::Layer1) ||
                           handle->IsGroup(T::Aura, L::Layer1) ||
                           handle->IsGroup(T::Tail, L::Layer1);
        EXPECT_TRUE(known) << EnumName(handle->type);
    }
}

TEST_F(RigTest, ALookThatKeepsItsOwnAnimationIgnoresTheTriggers) {
    CustomizeCharacter& rig = MakeFighter();
    Apply(rig, {Record(T::Tail, L::Layer1, 0), Record(T::Hair, L::Layer1, 0)}, 0);
    Broadcaster(rig).UpdateAnimation("E");
    EXPECT_EQ(Group(rig, T::Tail)[0]->animator->CurrentState(), "Spin");
    EXPECT_EQ(Group(rig, T::Hair)[0]->animator->CurrentState(), "E");
    // Only the two hair layers register; the tail's animator, whose controller has the single
    // state Spin, stays out of the triggers.
    EXPECT_EQ(Broadcaster(rig).RegisteredCount(), 2u);
}

TEST_F(RigTest, AnItemWornDuringTheMatchStaysThroughLevelChanges) {
    OverrideItem belt;
    belt.type = T::Belt;
    belt.layer = L::Layer2;
    belt.property.emplace();
    belt.property->data.rendererData = {Layer(132, 0)};
    belt.colorPallete = &database.palette;
    belt.colorData = {2};

    CustomizeCharacter& rig = MakeFighter();
    const std::vector<CharacterOutfitParam> look = {Record(T::Hair, L::Layer1, 0)};
    Apply(rig, look, 0);
    // The belt has no record in the look, so the rig has to keep it apart from the outfit that
    // each rebuild below passes in. Its colour index 2 is blue.
    rig.InsertElement(belt);
    ASSERT_EQ(Group(rig, T::Belt, L::Layer2).size(), 1u);
    EXPECT_EQ(Group(rig, T::Belt, L::Layer2)[0]->Tint(), kBlue);
    for (int level : {1, 0}) {
        Apply(rig, look, level);
        ASSERT_EQ(Group(rig, T::Belt, L::Layer2).size(), 1u) << level;
        EXPECT_EQ(Group(rig, T::Belt, L::Layer2)[0]->Tint(), kBlue) << level;
    }
    EXPECT_EQ(rig.ElementData().size(), 1u);  // worn items are not part of the look
}

TEST_F(RigTest, TheAuraShowsWhileChargingAndAcrossRebuilds) {
    CustomizeCharacter& rig = MakeFighter();
    const std::vector<CharacterOutfitParam> look = {Record(T::Aura, L::Layer1, 0, {1, 1})};
    Apply(rig, look, 0);
    ASSERT_EQ(rig.auraData.size(), 1u);
    EXPECT_FALSE(rig.auraData[0]->Shown());

    rig.EnableAura(true);
    EXPECT_TRUE(rig.auraData[0]->Shown());
    // Level 3 replaces the aura by one of two layers; both follow the charge.
    Apply(rig, look, 3);
    // The list of aura slots has to follow the rebuild: both new layers show without another
    // EnableAura, and the override's colours {3, 3} replace the player's {1, 1}.
    ASSERT_EQ(rig.auraData.size(), 2u);
    for (const auto& slot : rig.auraData) {
        EXPECT_TRUE(slot->Shown());
        EXPECT_EQ(slot->Tint(), kYellow);
    }
    rig.EnableAura(false);
    // Back at level 0 the one-layer aura and the player's green return, and the switched-off state
    // carries over the rebuild as well.
    Apply(rig, look, 0);
    ASSERT_EQ(rig.auraData.size(), 1u);
    EXPECT_FALSE(rig.auraData[0]->Shown());
    EXPECT_EQ(rig.auraData[0]->Tint(), kGreen);
}

}  // namespace
}  // namespace rigtest
