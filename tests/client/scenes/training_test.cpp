// The training scene in a world of its own: the stand-in's rules for respawns, defeats and
// transformation requests, the dummy's controller and menu, and what training leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/arena/on_instantiate.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/player_command.h"
#include "client/fighter/player_configuration.h"
#include "client/fighter/player_instance.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/progression/ranking_character.h"
#include "client/records/character.h"
#include "client/records/custom_network_data.h"
#include "client/scenes/scenes.h"
#include "client/scenes/training_dummy.h"
#include "client/scenes/training_scene.h"
#include "client/scenes/training_server.h"
#include "client/stores/user_data.h"
#include "client/web/social_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

using testsupport::AuthoredContent;

// The tests load the training scene into a world and step it by hand in frames of 1/60 s, so each
// delay is a count of frames and no test waits on a clock. Start stores a profile, loads the scene
// and steps until both fighters stand. From there a test acts on a fighter, a seat of the server
// or a menu button, steps some frames and reads the outcome. Seats stay while their fighters come
// and go, so tests reach a fighter through its seat and follow a particular one by handle.
constexpr float kFrame = 1.0f / 60;

class TrainingTest : public testsupport::DataDirTest {
protected:
    // The stored profile owns the first two levels of the starting character.
    void Start(scenes::TrainingOptions options = {},
               const std::function<void()>& beforeFirstFrame = {}) {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR});
        // Written before the scene loads, so the player's configuration comes out with levels {0,
        // 1} while the dummy's has only {0}.
        Encrypted().SetInt("Transformacao00", 1);
        world.Provide(*storage);
        RegisterStaticComponentsTemplate(world, AuthoredContent());
        scenes::RegisterScenes(world, AuthoredContent());
        auto choice = scenes::ResolveTrainingOptions(AuthoredContent(), options);
        ASSERT_TRUE(choice.Ok());
        scenes::RegisterTrainingScene(world, AuthoredContent(), *choice);
        ASSERT_TRUE(world.LoadSceneNow(scenes::kTrainingBuildIndex));
        server = world.Find("Training")->GetComponent<TrainingServer>();
        dummy = world.Find("Training")->GetComponent<TrainingDummy>();
        if (beforeFirstFrame) beforeFirstFrame();
        // After these three frames both seats have a fighter, which the tests take for granted
        // when they dereference Player() and Dummy().
        Frames(3);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Frame(kFrame);
        }
    }
    // The half rounds to the nearest frame, because the division may land just under a whole
    // number and the cast cuts off: 0.9 s gives about 54.5 and so 54 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The order of the seats is fixed: the player has the first and the dummy the second. Both
    // accessors need Start to have set the server.
    TrainingSeat& PlayerSeat() { return *server->Seats()[0]; }
    TrainingSeat& DummySeat() { return *server->Seats()[1]; }
    PlayerInstance* Player() { return Local(PlayerSeat()); }
    PlayerInstance* Dummy() { return Local(DummySeat()); }
    // Null while the seat is empty, as between the removal of a defeated fighter and its respawn.
    static PlayerInstance* Local(TrainingSeat& seat) {
        return seat.Fighter() ? seat.Fighter()->Local() : nullptr;
    }
    // Invokes the button's handlers directly, without pointer input, so a test needs no screen
    // position. Callers step two frames before they look at the dummy's stance.
    void Click(const std::string& button) {
        world.Find(button)->GetComponent<engine::Button>()->onClick.Invoke();
    }

    engine::World world;
    // Both point to components of the scene's "Training" object, which the world owns; they are
    // null until Start has loaded the scene.
    TrainingServer* server = nullptr;
    TrainingDummy* dummy = nullptr;
};

TEST_F(TrainingTest, ThePlayerAndTheDummyAreConfiguredFromWhatTheirRespawnsAnnounce) {
    Start();
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Dummy(), nullptr);
    EXPECT_EQ(Player()->NetworkID(), PlayerSeat().PlayerId());
    EXPECT_EQ(Player()->GetGameObject().Name(), AuthoredContent().arena.training.playerName);
    EXPECT_EQ(Dummy()->GetGameObject().Name(), AuthoredContent().arena.training.dummyName);
    // The profile's levels, the outfit of its skin.
    EXPECT_EQ(Player()->Configuration()->transformationData, (std::vector<int>{0, 1}));
    const auto& skin = AuthoredContent().FindCharacter("00")->SkinShop[0];
    EXPECT_EQ(Player()->Configuration()->customizeData.size(), skin.OutfitData.size());
    EXPECT_EQ(Dummy()->Configuration()->transformationData, std::vector<int>{0});
}

TEST_F(TrainingTest, ASignedInPlayerFightsUnderItsNickname) {
    // Signing in has to come before the first frame; the fighter and its seat then both carry the
    // nickname in place of the authored player name.
    Start({}, [] { StaticComponents::instance->socialManager->RegisterWithoutLogin("Kai"); });
    EXPECT_EQ(Player()->GetGameObject().Name(), "Kai");
    EXPECT_EQ(PlayerSeat().Name(), "Kai");
}

TEST_F(TrainingTest, TheDummyTurnsToThePlayerAndHoldsTheStanceTheMenuAsks) {
    Start();
    PlayerInstance& d = *Dummy();
    EXPECT_EQ(d.ControllerTransform()->Direction(), -1);
    // Moves the player past the dummy to x = 4, so the direction must flip from -1 to 1.
    Player()->GetTransform().SetPosition({4, 0.36f, 0});
    Frames(2);
    EXPECT_EQ(d.ControllerTransform()->Direction(), 1);

    Click("Dummy Block");
    Frames(2);
    EXPECT_TRUE(d.OnBlock);
    EXPECT_FALSE(d.Charging);
    // No Stand in between: asking for one stance must also end the one before it.
    Click("Dummy Charge");
    Frames(2);
    EXPECT_FALSE(d.OnBlock);
    EXPECT_TRUE(d.Charging);
    Seconds(1);
    EXPECT_GT(d.ChargeEnergy, 0);
    Click("Dummy Stand");
    Frames(2);
    EXPECT_FALSE(d.OnBlock);
    EXPECT_FALSE(d.Charging);
}

TEST_F(TrainingTest, ADefeatedDummyComesBackAfterTheRespawnDelayInItsStance) {
    Start();
    Click("Dummy Block");
    Frames(2);
    // A handle turns false once its fighter is gone, so it tells the first dummy from a later one,
    // which a look at the seat alone could not.
    engine::Handle<BasePlayerInstance> first = engine::HandleOf(*DummySeat().Fighter());
    // Any damage past its life: the dummy defeats itself and reports it.
    Dummy()->Health()->OnDamage(5, PlayerSeat().PlayerId());
    EXPECT_TRUE(Dummy()->Dead);
    // The checks bracket the delay of one second: after 54 frames the fighter is still there,
    // after 66 it is gone. The next pair does the same for the respawn, with the seat empty at 120
    // frames and filled at 132.
    Seconds(0.9f);
    EXPECT_TRUE(first);
    // The report comes a second after the defeat; the server removes the fighter then.
    Seconds(0.2f);
    EXPECT_FALSE(first);
    EXPECT_EQ(DummySeat().Fighter(), nullptr);
    Seconds(0.9f);
    EXPECT_EQ(DummySeat().Fighter(), nullptr);
    Seconds(0.2f);
    ASSERT_NE(Dummy(), nullptr);
    EXPECT_FALSE(Dummy()->Dead);
    EXPECT_EQ(Dummy()->Health()->Life(), 1);
    // The new fighter needs frames of its own before the controller puts it in the stance asked of
    // the old one; no button is clicked again.
    Frames(2);
    EXPECT_TRUE(Dummy()->OnBlock);
    // Training defeats are no match's: the player's defeat count is untouched.
    EXPECT_EQ(StaticComponents::instance->ranking->GetDeathRank(), 0);
}

TEST_F(TrainingTest, ATransformationRequestIsConfirmedToTheRequesterInALaterFrame) {
    Start();
    PlayerInstance& p = *Player();
    p.ChargeSP = ControllerCharging::kFullSoulPoints;
    // The points were written straight into the field, so the controller is told of the change by
    // hand before the transformation is asked for.
    p.ControllerCharging()->OnChangeSP();
    p.Controller()->OnTransformation();
    // The points are spent with the request itself, while the level stays 0 until the answer
    // arrives in the next frame.
    EXPECT_EQ(p.ChargeSP, 0);
    EXPECT_EQ(p.TransformationController()->Transformation(), 0);
    Frames(1);
    EXPECT_EQ(p.TransformationController()->Transformation(), 1);
    EXPECT_EQ(Dummy()->TransformationController()->Transformation(), 0);
    // Down again, offered at once after the step.
    p.Controller()->OnTransformation();
    Frames(1);
    EXPECT_EQ(p.TransformationController()->Transformation(), 0);
}

TEST_F(TrainingTest, AnAnswerToAFighterThatIsGoneMeanwhileIsDropped) {
    Start();
    PlayerInstance& p = *Player();
    p.ChargeSP = ControllerCharging::kFullSoulPoints;
    p.ControllerCharging()->OnChangeSP();
    p.Controller()->OnTransformation();
    // Destroys the fighter between its request and the frame that would deliver the answer, so the
    // answer finds nobody to apply to.
    world.Destroy(p.GetGameObject());
    Frames(2);
    EXPECT_EQ(PlayerSeat().Fighter(), nullptr);
}

TEST_F(TrainingTest, AnEarlyDefeatIsHeldUntilTheFighterHasLivedTheDelayAndASecondIsIgnored) {
    Start();
    engine::Handle<BasePlayerInstance> first = engine::HandleOf(*PlayerSeat().Fighter());
    // Reported straight to the seat, without the second a defeated fighter lets pass before its
    // own report. The fighter has lived only 3 frames, so the delay must come from the server: at
    // 33 frames it still stands, at 69 it is gone.
    PlayerSeat().Death(0);
    PlayerSeat().Death(0);
    Seconds(0.5f);
    EXPECT_TRUE(first);
    Seconds(0.6f);
    EXPECT_FALSE(first);
    // One removal, one new fighter a respawn delay later.
    Seconds(1.1f);
    ASSERT_NE(Player(), nullptr);
    engine::Handle<BasePlayerInstance> second = engine::HandleOf(*PlayerSeat().Fighter());
    // These 150 frames are well over the one-second delay, so a second report that had merely been
    // queued would have removed the new fighter by now.
    Seconds(2.5f);
    EXPECT_TRUE(second);
}

TEST_F(TrainingTest, ARespawnWhileAFighterLivesIsRefused) {
    Start();
    size_t fighters = ArenaFighters::Of(world).Live().size();
    // Asks again with the respawn data the seat already holds. The wait of 1.5 s outlasts the
    // respawn delay, so a fighter that was only postponed would show up in the count.
    server->RespawPlayer(PlayerSeat(), PlayerSeat().respawn);
    Seconds(1.5f);
    EXPECT_EQ(ArenaFighters::Of(world).Live().size(), fighters);
}

TEST_F(TrainingTest, TheDummyFeelsThePlayersComboAndThePlayerNotItsOwnHitBox) {
    Start();
    PlayerInstance& p = *Player();
    PlayerInstance& d = *Dummy();
    // Placed relative to the dummy, 0.45 to its left, so the strikes reach it wherever the scene
    // puts it.
    p.GetTransform().SetPosition({d.GetTransform().Position().x - 0.45f, 0.36f, 0});
    Frames(2);
    // Three strikes 18 frames apart and the 36 frames after them make 1.5 s in all. Damage grows
    // with the time of contact, hence the check against a range and not an exact life.
    for (int strike = 0; strike < 3; ++strike) {
        p.Controller()->OnCombat();
        Seconds(0.3f);
    }
    Seconds(0.6f);
    EXPECT_LT(d.Health()->Life(), 1);
    EXPECT_GT(d.Health()->Life(), 0.8f);
    EXPECT_EQ(p.Health()->Life(), 1);
}

TEST_F(TrainingTest, EscapeLeavesForTheStartScene) {
    Start();
    // The key is down for one whole frame and up for the next, after which the start scene must be
    // the active one.
    world.GetInput().SetKey(engine::Key::Escape, true);
    Frames(1);
    world.GetInput().SetKey(engine::Key::Escape, false);
    Frames(1);
    EXPECT_EQ(world.ActiveScene().name, scenes::kStart);
}

TEST_F(TrainingTest, AnotherCharacterIsPlayedWithoutChangingTheStoredProfile) {
    Start({.character = "11", .map = {}});
    const GlobalAPI::Character& villain = *AuthoredContent().FindCharacter("11");
    EXPECT_EQ(Player()->Configuration()->dataInterpreter.raceType, villain.Race);
    // The choice holds for this scene only: the stored id stays "00", and the profile still
    // selects "00" once the start scene has been loaded.
    EXPECT_EQ(Encrypted().GetString("currentCharacter"), "00");
    world.LoadScene(scenes::kStart);
    Frames(2);
    EXPECT_EQ(StaticComponents::instance->UserData->SelectedCharacter()->id, "00");
}

TEST(TrainingOptionsTest, UnknownMapsAndCharactersAreRefusedByName) {
    const content::ContentSet& content = AuthoredContent();
    auto defaults = scenes::ResolveTrainingOptions(content, {});
    ASSERT_TRUE(defaults.Ok());
    EXPECT_EQ(defaults->map, content.mapList.GetMapById(content.arena.training.defaultMap));
    // A null character means that none was asked for, and the scene then plays the profile's own.
    EXPECT_EQ(defaults->character, nullptr);
    auto isles = scenes::ResolveTrainingOptions(content, {.character = "11", .map = 2});
    ASSERT_TRUE(isles.Ok());
    EXPECT_EQ(isles->map->id, 2);
    EXPECT_EQ(isles->character->id, "11");
    auto noMap = scenes::ResolveTrainingOptions(content, {.character = "", .map = 9});
    ASSERT_FALSE(noMap.Ok());
    // The reason repeats the option and the value given, so a change to the wording of either
    // message shows up here.
    EXPECT_EQ(noMap.Reason(), "--map 9: no such map");
    auto noCharacter = scenes::ResolveTrainingOptions(content, {.character = "zz", .map = {}});
    ASSERT_FALSE(noCharacter.Ok());
    EXPECT_EQ(noCharacter.Reason(), "--character zz: no such character");
}

}  // namespace
