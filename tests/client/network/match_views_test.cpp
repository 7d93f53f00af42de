// The room's objects as a game server makes and drives them: a real netlib server on a free
// loopback port creates views and calls procedures, and the client's NetworkClient routes them
// to the objects the arena's creation handlers built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/appearance/customization_manager.h"
#include "client/economy/inventory.h"
#include "client/fighter/base_player_instance.h"
#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "client/fighter/controller_transform.h"
#include "client/fighter/controller_transformation.h"
#include "client/fighter/opponent_technique.h"
#include "client/fighter/player_instance.h"
#include "client/fighter/rpcs.h"
#include "client/frame/static_components.h"
#include "client/network/chat_server.h"
#include "client/network/gadget_config.h"
#include "client/network/network_client.h"
#include "client/network/network_sync.h"
#include "client/network/network_view.h"
#include "client/network/respawn_request.h"
#include "client/network/room.h"
#include "client/network/view_registry.h"
#include "client/web/social_manager.h"
#include "engine/game_object.h"
#include "engine/rich_text.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "match_fixture.h"
#include "protocol/match_calls.h"
#include "web/log_capture.h"

namespace match_test {
namespace {

namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

// Asks the game's own social manager for the name, so the expected lines follow its formatting
// instead of repeating it. StaticComponents::instance must already be set, so this can only be
// called once the fixture is up.
std::string Markup(std::string_view name, std::string_view tag, int colorId,
                   std::string_view team = "NT") {
    return StaticComponents::instance->socialManager->UserName(name, tag, colorId, NameShadow::None,
                                                               team);
}

// Starts each test with room 31 created by the server and built on the client. Tests of what
// happens without a room, or that create their own, use MatchTest directly.
class RoomTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the set-up would go on to use a server or client that may not exist.
        if (HasFatalFailure()) return;
        roomView = Create(protocol::RoomObjectData{31});
        // The creation message crosses a real connection, so the room appears only after some
        // frames. Waiting here lets every test use `room` without a null check, since a failed
        // assertion in SetUp skips the test body.
        ASSERT_TRUE(PumpUntil([&] { return Room::instance.Get() != nullptr; }));
        room = Room::instance.Get();
    }

    netlib::ViewId roomView = 0;
    // Not owned. The object belongs to the arena scene, and Room::instance becomes null once that
    // scene is left.
    Room* room = nullptr;
};

TEST_F(RoomTest, EveryRoomProcedureTellsTheArenaItsComposedLine) {
    // 31 is the id SetUp put in the creation data, so this shows that the value reached the built
    // object.
    EXPECT_EQ(Object(roomView)->GetComponent<OnInstantiateRoom>()->roomId, 31);
    struct Case {
        std::string procedure;
        netlib::Values args;
        // The exact events expected, in order. The first word tells which arena event it was and
        // the rest is its text; an empty list means the procedure must say nothing.
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"UpdateChat",
         protocol::Arguments(tc::UpdateChat{"Bea", "TAG", "hi there", 2}),
         {"chat " + Markup("Bea", "TAG", 2) + ": hi there"}},
        {"SetRespawEnabled", {}, {"defeated"}},
        {"UpdateLog",
         protocol::Arguments(tc::UpdateLog{"Bea", "", "#0", 1}),
         {"log " + Markup("Bea", "", 1) + " entered the room"}},
        {"UpdateLog",
         protocol::Arguments(tc::UpdateLog{"Bea", "", "#1", 1}),
         {"log " + Markup("Bea", "", 1) + " left the room"}},
        // Any code but the arrival's is a departure.
        {"UpdateLog",
         protocol::Arguments(tc::UpdateLog{"Bea", "", "", 1}),
         {"log " + Markup("Bea", "", 1) + " left the room"}},
        {"UpdateLogSelf",
         protocol::Arguments(tc::UpdateLogSelf{"Cid", "X", 0}),
         {"log " + Markup("Cid", "X", 0) + " fell out of the arena"}},
        {"UpdateLogGadget",
         protocol::Arguments(tc::UpdateLogGadget{"Cid", "", 0, 2}),
         {"log " + Markup("Cid", "", 0) + "<color=#b45cffff> Owned Gadget</color>"}},
        // Another player's kill: its line, no reward, and no point outside teams.
        {"UpdateLogPVP",
         protocol::Arguments(tc::UpdateLogPVP{"Bea", "", 77, 2, "Cid", "X", 0, "NT", "NT"}),
         {"log " + Markup("Bea", "", 2, "NT") + "<color=#ffb09eff> Defeated </color>" +
          Markup("Cid", "X", 0, "NT")}},
        {"RoomInfo", protocol::Arguments(tc::RoomInfo{3, 31, "[]"}), {}},
        {"GorvanEventOn", {}, {}},
        {"GorvanEventOff", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        // The recorded events pile up across calls, so without this the second case would be
        // compared against the first one's line as well.
        events.said.clear();
        LogCapture log;
        Call(roomView, c.procedure, c.args);
        Settle();
        // Whole lists are compared, so an extra or repeated line fails as surely as a missing one.
        EXPECT_EQ(events.said, c.said);
        // The cases that expect no line would also pass if the client had thrown the call away.
        // The absence of a "dropped" log line tells a handled call from a discarded one.
        EXPECT_FALSE(log.Contains("dropped")) << c.procedure;
    }
}

// What players typed reads as typed in the arena's lines: a name, tag or message cannot colour
// itself, close the game's colours or pass for a line of the game.
TEST_F(RoomTest, MarkupFromPlayersShowsAsLettersInTheArenasLines) {
    // Closes whatever colour surrounds it, then imitates the line the game shows when a gadget
    // appears, with the same colour and words.
    const std::string forged = "</color><color=#ffd700ff> Gadget Spawned";
    // A balanced pair of tags, which would be valid markup if it were let through. The brackets
    // imitate the way a player's tag is shown before the name.
    const std::string shouting = "<color=red>[T2]</color>";
    struct Case {
        const char* what;
        netlib::Values args;
        std::string procedure;
        // The line as it should read once the game's own markup is stripped, with the player's
        // tags still there as letters.
        std::string plain;
        // Must lie whole within one run of the parsed line. In the chat case it includes the ": "
        // before the message, which shares the message's run.
        std::string playerText;
    };
    const std::vector<Case> cases = {
        {"a chat message", protocol::Arguments(tc::UpdateChat{"Bea", "", forged, 2}), "UpdateChat",
         "Bea: " + forged, ": " + forged},
        {"a chat name and tag", protocol::Arguments(tc::UpdateChat{shouting, forged, "hi", 2}),
         "UpdateChat", "[" + forged + "]" + shouting + ": hi", shouting},
        {"a killer's name",
         protocol::Arguments(tc::UpdateLogPVP{forged, "", 77, 2, "Cid", "", 0, "NT", "NT"}),
         "UpdateLogPVP", forged + " Defeated Cid", forged},
        {"a fall", protocol::Arguments(tc::UpdateLogSelf{shouting, "", 0}), "UpdateLogSelf",
         shouting + " fell out of the arena", shouting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.said.clear();
        Call(roomView, c.procedure, c.args);
        Settle();
        // Fatal, because the next line reads the first element, which an empty list does not have.
        ASSERT_EQ(events.said.size(), 1u);
        // Cuts off the event word: in "chat Bea: ..." the space is at 4, so the line starts at 5.
        const std::string line = events.said[0].substr(events.said[0].find(' ') + 1);
        // Markup that had been let through would vanish here. The forged message would shrink to "
        // Gadget Spawned", while the expected text keeps its "</color><color=#ffd700ff>" as
        // letters.
        EXPECT_EQ(engine::StripRichText(line), c.plain);
        // The player's text is one run of one colour: nothing in it started or ended a colour.
        const auto runs = engine::ParseRichText(line);
        // Had a tag inside the player's text taken effect, the text would be split between runs
        // and no single run would contain all of it.
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const engine::TextRun& run) {
            return run.text.find(c.playerText) != std::string::npos;
        })) << line;
    }
}

TEST_F(RoomTest, AKillByThisConnectionPaysOnceBeforeItsLineAndAVictimsTeamLosesThePoint) {
    // The server's id for this client's connection. Sending it as the killer's id is what makes
    // the kill this player's own; the case with 77 above is someone else's.
    const auto me = static_cast<std::int32_t>(Player());
    const std::string line = "log " + Markup("Ana", "", 3, "T2") +
                             "<color=#ffb09eff> Defeated </color>" + Markup("Bea", "", 1, "T1");
    // The same kill is sent twice. Each must pay exactly once, so a reward that is remembered from
    // the first kill, or paid twice, shows up here.
    for (int kill = 0; kill < 2; ++kill) {
        events.said.clear();
        // The victim's team comes before the killer's in the arguments: Bea is in T1 and Ana in
        // T2, which is why the point line names T1.
        Call(roomView, tc::UpdateLogPVP{"Ana", "", me, 3, "Bea", "", 1, "T1", "T2"});
        Settle();
        EXPECT_EQ(events.said, (std::vector<std::string>{"reward", line, "point T1"}));
    }
}

TEST_F(RoomTest, TheRoomsRequestsReachTheServerOnItsView) {
    room->Death(5);
    // The lookup is by view as well as by procedure, so a request sent on some other object's view
    // would not be found.
    auto death = Sent(roomView, "Death");
    ASSERT_TRUE(death);
    EXPECT_EQ(protocol::DecodeCall<ts::Death>(death->args).Value().killerId, 5);

    room->ChatMessage("gg");
    auto chat = Sent(roomView, "UpdateChat");
    ASSERT_TRUE(chat);
    EXPECT_EQ(protocol::DecodeCall<ts::UpdateChat>(chat->args).Value().message, "gg");
    // Shown only when the server relays it back.
    EXPECT_TRUE(events.said.empty());
}

TEST_F(RoomTest, ARespawnAnnouncesThePlayerAndUsesUpTheItemsChosenForThisLife) {
    CustomizationManager& look = *hub->CustomizationManager;
    Inventory& inventory = *hub->Inventory;
    // The pass without an item must leave the count alone; the pass with one must lower it by
    // exactly one.
    for (bool withItem : {false, true}) {
        SCOPED_TRACE(withItem);
        // Forgets the calls of the previous pass, whose RespawPlayer would otherwise be found
        // again and compared with this pass's request.
        side.rpcs.clear();
        const int item = 10;
        // Registered twice so that the entry should outlast the spending of one: the count is read
        // again after the respawn without a null check.
        inventory.Register(item);
        inventory.Register(item);
        look.customItemData.clear();
        if (withItem) look.customItemData.push_back(item);
        ASSERT_NE(inventory.GetInventoryData(item), nullptr);
        const int before = inventory.GetInventoryData(item)->Value;
        // Taken before the respawn, because Respaw empties the chosen items in the same hub. A
        // request built afterwards could differ from the one that was sent.
        const ts::RespawPlayer expected = RespawRequest(*hub);

        room->Respaw();
        auto respawn = Sent(roomView, "RespawPlayer");
        ASSERT_TRUE(respawn);
        auto call = protocol::DecodeCall<ts::RespawPlayer>(respawn->args);
        ASSERT_TRUE(call) << call.Reason();
        EXPECT_EQ(call.Value(), expected);
        EXPECT_EQ(inventory.GetInventoryData(item)->Value, before - (withItem ? 1 : 0));
        // The choice is cleared in both passes, so an item chosen for one life is not spent again
        // on the next.
        EXPECT_TRUE(look.CustomItemData().empty());
    }
    // A request that cannot leave uses nothing up.
    inventory.Register(10);
    look.customItemData = {10};
    const int kept = inventory.GetInventoryData(10)->Value;
    client->DisconnectFromServer();
    // The disconnection shows in isConnected only after some frames. Respawning earlier would not
    // test the case of a request that cannot leave.
    ASSERT_TRUE(PumpUntil([&] { return !client->isConnected; }));
    room->Respaw();
    EXPECT_EQ(inventory.GetInventoryData(10)->Value, kept);
    // The choice survives along with the item, so it is still there for a respawn that does go
    // out.
    EXPECT_EQ(look.CustomItemData(), std::vector<int>{10});
}

TEST_F(RoomTest, AGadgetShowsItsPictureAndIsTakenOnceByTheLocalFighter) {
    engine::GameObject* gadget = CreateAndWait(protocol::GadgetData{0});
    ASSERT_NE(gadget, nullptr);
    // Kept because the object is destroyed when it is taken; from then on the id is the only way
    // to ask about it.
    const netlib::ViewId gadgetView = gadget->GetComponent<NetworkView>()->Id();
    EXPECT_EQ(gadget->GetComponent<GadgetConfig>()->getID, 0);
    EXPECT_NE(gadget->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr);
    EXPECT_EQ(events.said,
              (std::vector<std::string>{"log <color=#ffd700ff> Gadget Spawned</color>"}));

    // Out of reach until the fighter is hurt.
    gadget->GetTransform().SetPosition({50, 50, 0});
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1), Player());
    ASSERT_NE(mine, nullptr);
    PlayerInstance& fighter = *mine->GetComponent<PlayerInstance>();
    // Life is lowered first so that the gadget's gain has room to show.
    fighter.Health()->OnDamage(0.5f, 2);
    const float hurt = fighter.Health()->Life();
    // The fighter walks into it; touching it on later frames takes nothing more.
    ASSERT_TRUE(PumpUntil([&] {
        // It is the gadget that is moved onto the fighter, on each turn of the wait. It is looked
        // up by id every time because it may already be gone, when the earlier `gadget` pointer
        // would be dangling.
        if (engine::GameObject* still = Object(gadgetView))
            still->GetTransform().SetPosition(mine->GetTransform().Position());
        return Object(gadgetView) == nullptr;
    }));
    ASSERT_TRUE(Sent(gadgetView, "PegarGadget"));
    // Gives a second, unwanted request time to reach the server before the requests are counted.
    PumpFor(100ms);
    EXPECT_EQ(
        std::count_if(side.rpcs.begin(), side.rpcs.end(),
                      [](const netlib::RpcMessage& rpc) { return rpc.name == "PegarGadget"; }),
        1);
    // One gadget gives 0.3 of life. Taking it twice would add 0.6, far outside the tolerance,
    // which only allows for float rounding.
    EXPECT_NEAR(fighter.Health()->Life(), hurt + 0.3f, 1e-4);
}

TEST_F(MatchTest, AGadgetBeforeTheRoomShowsNothingAndKeepsGadgetZero) {
    engine::GameObject* gadget = CreateAndWait(protocol::GadgetData{2});
    ASSERT_NE(gadget, nullptr);
    // The server sent id 2, so 0 shows that the sent id was not taken over while no room exists.
    EXPECT_EQ(gadget->GetComponent<GadgetConfig>()->getID, 0);
    EXPECT_EQ(gadget->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr);
    EXPECT_TRUE(events.said.empty());
}

TEST_F(MatchTest, EachTemplateIsBuiltFromGoodInitialDataAndBadDataBuildsNothing) {
    struct Case {
        std::string name;
        // Names and values are sent raw, because the typed data structures could not express the
        // malformed rows.
        std::string templateName;
        netlib::Values data;
        bool built;
    };
    // The bad rows each break one thing: text where the room expects a number, a missing value, a
    // value for the chat that takes none, a float for the gadget's id, a list that stops after two
    // values, and a name no handler knows.
    const std::vector<Case> cases = {
        {"room", "Room", protocol::ToValues(protocol::RoomObjectData{4}), true},
        {"room with text", "Room", {std::string("4")}, false},
        {"room without id", "Room", {}, false},
        {"chat", "ChatServer", {}, true},
        {"chat with data", "ChatServer", {std::int32_t{1}}, false},
        {"gadget", "Gadget", protocol::ToValues(protocol::GadgetData{0}), true},
        {"gadget with a float", "Gadget", {1.5f}, false},
        {"fighter", "Fighter", protocol::ToValues(FighterInitialData("Bea", 9)), true},
        {"fighter cut short", "Fighter", {std::string("Bea"), std::int32_t{9}}, false},
        {"unknown template", "Dragon", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        engine::GameObject* object = CreateAndWait(c.templateName, c.data);
        EXPECT_EQ(object != nullptr, c.built);
        // A refused creation must leave a trace in the log as well as build nothing.
        if (!c.built) {
            EXPECT_TRUE(log.Contains("dropped"));
        }
    }
}

TEST_F(MatchTest, TheOwnersFighterIsTheLocalOneAndEveryOtherARemoteCopy) {
    // The second argument is the owner. Giving this client's own id is what makes the fighter
    // local; the next one leaves it out and becomes a copy.
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1), Player());
    engine::GameObject* other = CreateAndWait(FighterInitialData("Bea", 2));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    auto* local = mine->GetComponent<PlayerInstance>();
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->IsNetworkClient());
    EXPECT_TRUE(mine->GetComponent<NetworkView>()->IsMine());
    EXPECT_EQ(local->NetworkSync(), mine->GetComponent<NetworkSync>());
    EXPECT_EQ(mine->Name(), "Ana");

    // A remote copy has only the base type. Looking for PlayerInstance is therefore a way to tell
    // the local fighter from the others.
    EXPECT_EQ(other->GetComponent<PlayerInstance>(), nullptr);
    auto* copy = other->GetComponent<BasePlayerInstance>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsNetworkClient());
    EXPECT_EQ(copy->NetworkID(), 2);
    EXPECT_NE(copy->NetworkSync(), nullptr);
    // Two fighters exist but one is counted. The dispatcher holds the remote copies; the local
    // fighter is not among them.
    EXPECT_EQ(dispatcher->Count(), 1u);
}

TEST_F(MatchTest, TheLocalFightersProceduresGoOutOnItsOwnView) {
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1), Player());
    ASSERT_NE(mine, nullptr);
    RPCS& rpcs = *mine->GetComponent<RPCS>();
    const netlib::ViewId view = mine->GetComponent<NetworkView>()->Id();
    rpcs.OnExternalEnergy(0.5f);
    rpcs.NetworkSpecial(3.5f, 1);
    rpcs.OnFlip(-1);
    rpcs.RequestTransformation(true);
    // The names on the wire differ from the methods: OnExternalEnergy goes out as ExternalEnergy,
    // OnFlip as Flip and RequestTransformation as UpdateTransformation.
    auto energy = Sent(view, "ExternalEnergy");
    auto special = Sent(view, "NetworkSpecial");
    auto flip = Sent(view, "Flip");
    auto step = Sent(view, "UpdateTransformation");
    // All four are checked before any is dereferenced below.
    ASSERT_TRUE(energy && special && flip && step);
    EXPECT_EQ(protocol::DecodeCall<ts::ExternalEnergy>(energy->args).Value().amount, 0.5f);
    EXPECT_EQ(protocol::DecodeCall<ts::NetworkSpecial>(special->args).Value(),
              (ts::NetworkSpecial{3.5f, 1}));
    EXPECT_EQ(protocol::DecodeCall<ts::Flip>(flip->args).Value().direction, -1);
    EXPECT_TRUE(protocol::DecodeCall<ts::UpdateTransformation>(step->args).Value().next);
}

TEST_F(MatchTest, ArrivingFighterProceduresReachTheCopiesTheyAreMeantFor) {
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1, "NT", {0, 1}), Player());
    engine::GameObject* other = CreateAndWait(FighterInitialData("Bea", 2, "NT", {0, 1}));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    auto& local = *mine->GetComponent<PlayerInstance>();
    auto& copy = *other->GetComponent<BasePlayerInstance>();
    const netlib::ViewId mineView = mine->GetComponent<NetworkView>()->Id();
    const netlib::ViewId otherView = other->GetComponent<NetworkView>()->Id();

    // Energy goes to the owner's fighter and the technique to the copy, while a flip is valid on
    // both. The next test sends the first two the wrong way round and expects them to be dropped.
    Call(mineView, tc::Energy{4.25f});
    Call(otherView, tc::OnFlipNetwork{-1});
    Call(mineView, tc::OnFlipNetwork{-1});
    Call(otherView, tc::OnNetworkSpecial{0});
    Settle();
    EXPECT_FLOAT_EQ(local.ChargeEnergy, 4.25f);
    EXPECT_EQ(copy.ControllerTransform()->Direction(), -1);
    EXPECT_EQ(local.ControllerTransform()->Direction(), -1);
    EXPECT_TRUE(other->GetComponent<OpponentTechnique>()->techniqueObjectReference.has_value());

    // A confirmed step: the owner takes it, a copy shows it.
    for (BasePlayerInstance* fighter : {static_cast<BasePlayerInstance*>(&local), &copy}) {
        // Read before the call, both to choose the direction of the step and to compare with
        // afterwards.
        const int level = fighter->TransformationController()->Transformation();
        // From level 0 the step goes up, from any other level it goes down, so the fighter always
        // has somewhere to go whichever level it started at.
        Call(fighter->GetGameObject().GetComponent<NetworkView>()->Id(),
             tc::OnRequestTransformation{level == 0});
        Settle();
        EXPECT_NE(fighter->TransformationController()->Transformation(), level)
            << fighter->GetGameObject().Name();
    }
}

TEST_F(MatchTest, ProceduresOnTheWrongViewOrWithBadArgumentsAreDroppedWithALogLine) {
    engine::GameObject* mine = CreateAndWait(FighterInitialData("Ana", 1), Player());
    engine::GameObject* other = CreateAndWait(FighterInitialData("Bea", 2));
    const netlib::ViewId chat = Create(protocol::ChatObjectData{});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    const netlib::ViewId mineView = mine->GetComponent<NetworkView>()->Id();
    const netlib::ViewId otherView = other->GetComponent<NetworkView>()->Id();
    auto& local = *mine->GetComponent<PlayerInstance>();
    // The baseline for the last check: none of the rejected calls may have changed it.
    const float energy = local.ChargeEnergy;
    struct Case {
        std::string name;
        netlib::ViewId view;
        std::string procedure;
        netlib::Values args;
        // A piece of the log line that gives the reason, so a call dropped for the wrong reason
        // fails too.
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"energy for a copy", otherView, "Energy", {1.0f}, "meant for the owner's own fighter"},
        {"technique on the owner",
         mineView,
         "OnNetworkSpecial",
         {std::int32_t{0}},
         "meant for other players' copies"},
        {"room procedure on a fighter", otherView, "UpdateLogSelf",
         protocol::Arguments(tc::UpdateLogSelf{"a", "", 0}), "unknown fighter procedure"},
        {"fighter procedure on the chat",
         chat,
         "OnFlipNetwork",
         {std::int32_t{1}},
         "unknown chat procedure"},
        {"bad arguments", mineView, "Energy", {std::string("lots")}, "expected float"},
        {"no such view", 4242, "Energy", {1.0f}, "no object here has that view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row, so that no row passes on a line logged for an earlier one.
        LogCapture log;
        Call(c.view, c.procedure, c.args);
        Settle();
        EXPECT_TRUE(log.Contains(c.logged));
    }
    EXPECT_EQ(local.ChargeEnergy, energy);
}

TEST_F(MatchTest, ARemovedViewDestroysItsObjectAndADestroyedObjectForgetsItsView) {
    const netlib::ViewId copyView = Create(FighterInitialData("Bea", 2));
    const netlib::ViewId chatView = Create(protocol::ChatObjectData{});
    Settle();
    ASSERT_NE(Object(copyView), nullptr);
    ASSERT_NE(Object(chatView), nullptr);
    // Two objects exist, but the chat is not a fighter and is not counted.
    EXPECT_EQ(dispatcher->Count(), 1u);
    server->RemoveView(copyView);
    Settle();
    EXPECT_EQ(Object(copyView), nullptr);
    EXPECT_EQ(dispatcher->Count(), 0u);

    // The opposite direction: the object goes first, on the client only, and the registry must
    // follow without word from the server.
    world->Destroy(*Object(chatView));
    world->Frame(0.02f);
    // Zero covers both paths, the fighter's view removed by the server and the chat's by its
    // object's destruction.
    EXPECT_EQ(client->Views().Count(), 0u);
}

TEST_F(MatchTest, LeavingTheArenaSceneForgetsItsViewsAndItsCreationHandlers) {
    Create(protocol::RoomObjectData{1});
    Create(FighterInitialData("Bea", 2));
    Settle();
    EXPECT_EQ(client->Views().Count(), 2u);
    // An empty scene, so nothing in it puts creation handlers back.
    world->RegisterScene("Elsewhere", 9, [](engine::World&) {});
    world->LoadScene(9);
    // LoadScene only asks for the change; this frame carries it out.
    world->Frame(0.02f);
    EXPECT_EQ(client->Views().Count(), 0u);
    EXPECT_EQ(Room::instance.Get(), nullptr);

    LogCapture log;
    const netlib::ViewId late = Create(protocol::RoomObjectData{2});
    // No object will come, so the log line is the sign that the message has arrived. Checking for
    // null straight away would pass before the client had even seen it.
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("nothing here builds that template"); }));
    EXPECT_EQ(Object(late), nullptr);
}

TEST_F(MatchTest, TheChatObjectSpeaksBothWaysAndAsksWhenBGoesDown) {
    const netlib::ViewId view = Create(protocol::ChatObjectData{});
    Settle();
    auto& chat = *Object(view)->GetComponent<ChatServer>();
    Call(view, tc::Message{"Bea", "", "psst", 1});
    Settle();
    EXPECT_EQ(chat.lastLine, Markup("Bea", "", 1) + ": psst");
    chat.ChatMessage("hello");
    auto message = Sent(view, "Message");
    ASSERT_TRUE(message);
    EXPECT_EQ(protocol::DecodeCall<ts::Message>(message->args).Value().message, "hello");

    world->GetInput().SetKey(engine::Key::B, true);
    // The key state alone sends nothing. The chat object sees it when a frame runs.
    world->Frame(0.02f);
    auto check = Sent(view, "CheckMessage");
    ASSERT_TRUE(check);
    EXPECT_EQ(protocol::DecodeCall<ts::CheckMessage>(check->args).Value().text, "aa");
}

}  // namespace
}  // namespace match_test
