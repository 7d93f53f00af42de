/*
 * Follows a fighter's transformation from the offer on the button, through the request sent to the
 * network, to the confirmed step. Levels sets up a list of levels and a starting index. Pressing
 * the button or picking up a gadget then sends UpdateTransformation and spends soul points, but
 * the level moves only when the tests call OnRequestTransformation, which plays the part of the
 * confirmation. The last test checks the effects of the other gadget ids on life and energy.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_fly.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/gadget_effects.h"
#include "client/fighter/player_command.h"
#include "client/fighter/rpcs.h"
#include "client/frame/controller_update.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::FighterFixture;

// The fighter's levels are those the authored Good line has: 0 to 3.
void Levels(FighterFixture& t, std::vector<int> levels, size_t start) {
    // The start argument is an index into levels, not a level: with {0, 2, 3} and start 1 the
    // fighter is at level 2.
    t.fighter->TransformationController()->Configure(std::move(levels), start);
    t.fighter->TransformationController()->OnTransformationComplete();
    // Setting up may itself record offers, so they are cleared to leave only those the test
    // causes.
    t.hud.offers.clear();
}

TEST(Transformation, FullSoulPointsOfferUpAndTheConfirmedStepOffersDown) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    ControllerTransformation& transformation = *f.TransformationController();
    Levels(t, {0, 2, 3}, 0);
    // ChargeSP is assigned directly, so OnChangeSP is called next to have the full amount of 10
    // noticed and the upward offer made.
    f.ChargeSP = 10;
    f.ControllerCharging()->OnChangeSP();
    EXPECT_EQ(transformation.NextTransformation(), Alternative::Alternative1);
    f.Controller()->OnTransformation();
    ASSERT_EQ(t.view.Count("UpdateTransformation"), 1u);
    // The position carries the direction of the step: 1 asks upwards here, and 0 asks downwards in
    // the test that presses down.
    EXPECT_EQ(t.view.sent.back().position, 1) << "asks for the next level";
    EXPECT_FLOAT_EQ(f.ChargeSP, 0);
    EXPECT_FLOAT_EQ(t.hud.soulPoints, 0);
    EXPECT_EQ(transformation.Transformation(), 0) << "the request alone changes nothing";

    // The confirmed step moves the index from 0 to 1, and the level becomes the entry there, 2,
    // not the old level plus one.
    f.NetworkPlayer()->OnRequestTransformation(true);
    EXPECT_EQ(transformation.Transformation(), 2);
    EXPECT_EQ(transformation.Index(), 1u);
    EXPECT_EQ(transformation.NextTransformation(), Alternative::Alternative2);
    EXPECT_EQ(t.hud.offers.back(), Alternative::Alternative2);
}

TEST(Transformation, WhatTheButtonOffers) {
    struct Case {
        std::vector<int> levels;
        size_t index;
        Alternative full;     // once the soul points are full
        Alternative stepped;  // after a confirmed step
    };
    // At index 0 nothing lies below, so a step leaves no offer; at index 1 the downward offer
    // turns upward once points are full; at index 2, the top, it stays downward. A single level
    // offers nothing either way.
    for (const Case& c : {Case{{0, 2, 3}, 0, Alternative::Alternative1, Alternative::Default},
                          Case{{0, 2, 3}, 1, Alternative::Alternative1, Alternative::Alternative2},
                          Case{{0, 2, 3}, 2, Alternative::Alternative2, Alternative::Alternative2},
                          Case{{1}, 0, Alternative::Default, Alternative::Default}}) {
        FighterFixture t;
        ControllerTransformation& transformation = *t.fighter->TransformationController();
        Levels(t, c.levels, c.index);
        // Levels has already completed a transformation, so this offer must be read before
        // OnSoulPointComplete replaces it.
        EXPECT_EQ(transformation.NextTransformation(), c.stepped) << c.index;
        transformation.OnSoulPointComplete();
        EXPECT_EQ(transformation.NextTransformation(), c.full) << c.index;
    }
}

TEST(Transformation, PressingDownCostsTheSoulPointsGatheredAndStepsDown) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    Levels(t, {0, 1, 2}, 2);
    // Stepping down needs no full charge: 4 points are enough to press, and they are all lost.
    f.ChargeSP = 4;
    f.Controller()->OnTransformation();
    ASSERT_EQ(t.view.Count("UpdateTransformation"), 1u);
    EXPECT_EQ(t.view.sent.back().position, 0);
    EXPECT_FLOAT_EQ(f.ChargeSP, 0);
    f.NetworkPlayer()->OnRequestTransformation(false);
    EXPECT_EQ(f.TransformationController()->Transformation(), 1);
}

TEST(Transformation, RequestsThatHaveNoLevelThatWayAreRefused) {
    FighterFixture t;
    ControllerTransformation& transformation = *t.fighter->TransformationController();
    Levels(t, {0, 1}, 0);
    // Index 0 has no level below, so the request returns false and nothing is sent.
    EXPECT_FALSE(transformation.RequestTransformation(TransformationStep::Down));
    EXPECT_EQ(t.view.Count("UpdateTransformation"), 0u);
    t.fighter->Controller()->OnTransformation();
    EXPECT_EQ(t.view.Count("UpdateTransformation"), 0u) << "nothing offered, nothing asked";
}

TEST(Transformation, APickUpAsksUpAtTheTopAndTheConfirmedStepStaysThere) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    Levels(t, {0, 3}, 1);
    // Gadget 1 sends an upward request even though index 1 is the last of {0, 3}; the confirmation
    // then leaves the level at 3 instead of running past the list.
    SetGadget(f, 1);
    ASSERT_EQ(t.view.Count("UpdateTransformation"), 1u);
    f.NetworkPlayer()->OnRequestTransformation(true);
    EXPECT_EQ(f.TransformationController()->Transformation(), 3);
}

TEST(Transformation, RequestsAreNotSentWhileDisconnectedButStillSpendTheSoulPoints) {
    FighterFixture t;
    t.view.connected = false;
    Levels(t, {0, 1}, 0);
    t.fighter->ChargeSP = 10;
    // The result is true even though nothing goes out, so a caller can't take it as proof that a
    // request was sent.
    EXPECT_TRUE(
        t.fighter->TransformationController()->RequestTransformation(TransformationStep::Up));
    EXPECT_EQ(t.view.Count("UpdateTransformation"), 0u);
    EXPECT_FLOAT_EQ(t.fighter->ChargeSP, 0);
}

TEST(Gadgets, EachIdHasItsEffectAndOthersNone) {
    FighterFixture t;
    PlayerInstance& f = *t.fighter;
    f.Health()->life = 0.5f;
    SetGadget(f, 0);
    // Gadget 0 adds 0.3 to life, 0.5 to 0.8, and gadget 2 adds 0.5 to the energy.
    EXPECT_FLOAT_EQ(f.Health()->Life(), 0.8f);
    SetGadget(f, 2);
    EXPECT_FLOAT_EQ(f.ChargeEnergy, 0.5f);
    EXPECT_EQ(t.view.Count("ExternalEnergy"), 1u);
    for (int id : {3, -1, 99}) {
        SetGadget(f, id);
        EXPECT_FLOAT_EQ(f.Health()->Life(), 0.8f) << id;
        EXPECT_FLOAT_EQ(f.ChargeEnergy, 0.5f) << id;
        // The single entry is the energy sent by gadget 2, which also shows that gadget 0 and the
        // unknown ids send nothing.
        EXPECT_EQ(t.view.sent.size(), 1u) << id;
    }
}

}  // namespace
