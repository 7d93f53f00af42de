/*
 * Exercises the procedures a fighter receives and sends, and the effects items have on it.
 * Arriving procedures are called directly on NetworkPlayer(), of the local fighter or of a remote
 * copy, and the tests read the state that changes. Sent ones land in t.view.sent in call order, so
 * name, value and position can be compared entry by entry. Item effects go through ConfigureItem
 * for both kinds of fighter, and the record count tells which of them also sends.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/inventory_item_effect.h"
#include "client/fighter/opponent_controller.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/rpcs.h"
#include "client/records/inventory_item.h"
#include "fighter_fixture.h"

namespace {

using fighter_test::Announcement;
using fighter_test::FighterFixture;

class RecordingReproduction : public IOpponentTechnique {
public:
    void RequestTechnique(int position) override { positions.push_back(position); }
    std::vector<int> positions;
};

TEST(Procedures, EachArrivingProcedureActsOnTheCopyItBelongsTo) {
    FighterFixture t;
    BasePlayerInstance& remote = t.RemoteFighter();
    RecordingReproduction reproduction;
    remote.Configuration()->OpponentController->_technique = &reproduction;

    t.fighter->NetworkPlayer()->Energy(4.5f);
    EXPECT_FLOAT_EQ(t.fighter->ChargeEnergy, 4.5f);
    EXPECT_FLOAT_EQ(t.hud.energy, 4.5f);
    remote.NetworkPlayer()->Energy(9);
    t.fighter->NetworkPlayer()->OnNetworkSpecial(1);
    remote.NetworkPlayer()->OnNetworkSpecial(2);
    EXPECT_EQ(reproduction.positions, std::vector<int>{2}) << "only another player's copy";

    // The order matters: -1 comes first, so 0 and 7 must still read as -1 afterwards, and the
    // closing 1 shows that a valid direction gets through after the rejected ones.
    for (int direction : {-1, 0, 7, 1}) {
        remote.NetworkPlayer()->OnFlipNetwork(direction);
        int expected = direction == 1 || direction == -1 ? direction : -1;
        EXPECT_EQ(remote.ControllerTransform()->Direction(), expected) << direction;
    }
}

TEST(Procedures, WhatTheLocalFighterSendsKeepsItsArgumentsInOrder) {
    FighterFixture t;
    RPCS& view = *t.fighter->NetworkPlayer();
    view.NetworkSpecial(10, 2);
    view.OnExternalEnergy(0.5f);
    t.view.connected = false;
    view.NetworkSpecial(7, 0);
    view.OnFlip(1);
    view.RequestTransformation(true);
    // The three entries are special 10, the energy and special 7; the flip and the transformation
    // request made after the disconnect add none.
    ASSERT_EQ(t.view.sent.size(), 3u) << "specials are sent while disconnected, flips are not";
    EXPECT_EQ(t.view.sent[0].name, "NetworkSpecial");
    EXPECT_FLOAT_EQ(t.view.sent[0].value, 10);
    EXPECT_EQ(t.view.sent[0].position, 2);
    EXPECT_EQ(t.view.sent[1].name, "ExternalEnergy");
    EXPECT_EQ(t.view.sent[2].name, "NetworkSpecial");
}

TEST(Items, ABeanRestoresWhatItNamesAndOnlyTheLocalFighterGetsEnergyAndSoulPoints) {
    HealthInventoryItem bean;
    bean.increaseLife = true;
    bean.lifeValue = 0.25f;
    bean.increaseMP = true;
    bean.mpValue = 2;
    bean.increaseST = true;
    bean.stValue = 3;
    FighterFixture t;
    t.fighter->Health()->life = 0.5f;
    ConfigureItem(bean, *t.fighter);
    // Life is a fraction that the bean adds to: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(t.fighter->Health()->Life(), 0.75f);
    EXPECT_FLOAT_EQ(t.fighter->ChargeEnergy, 2);
    EXPECT_EQ(t.view.Count("ExternalEnergy"), 1u);
    EXPECT_FLOAT_EQ(t.fighter->ChargeSP, 3);

    BasePlayerInstance& remote = t.RemoteFighter();
    remote.Health()->life = 0.5f;
    ConfigureItem(bean, remote);
    EXPECT_FLOAT_EQ(remote.Health()->Life(), 0.75f);
    // The count stays at the 1 left by the local use: the remote copy gains life but sends no
    // energy.
    EXPECT_EQ(t.view.Count("ExternalEnergy"), 1u);

    bean.increaseLife = false;
    ConfigureItem(bean, *t.fighter);
    EXPECT_FLOAT_EQ(t.fighter->Health()->Life(), 0.75f) << "a flag left off gives nothing";
    ConfigureItem(AttributeInventoryItem{}, *t.fighter);
    // The second bean raised energy from 2 to 4 because increaseMP was still set; the attribute
    // item then adds nothing to it.
    EXPECT_FLOAT_EQ(t.fighter->ChargeEnergy, 4);
}

}  // namespace
