// The arena scene against a real game server: the set-up from the room record, the player
// group's answer opening the spawn window, the scoreboard of a team match, leaving, a room
// record the game cannot play, and a connection lost in the match.
#include <map>

#include "client/appearance/customization_manager.h"
#include "client/appearance/customize_character.h"
#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/arena/arena_config.h"
#include "client/arena/hud.h"
#include "client/arena/pause_arena.h"
#include "client/content/content_set.h"
#include "client/economy/coin_manager.h"
#include "client/economy/inventory.h"
#include "client/fighter/controller_attributes.h"
#include "client/fighter/player_instance.h"
#include "client/network/room.h"
#include "client/records/customization_database.h"
#include "client/records/kill_rewards.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "lobby_test_fixture.h"
#include "protocol/match_calls.h"

namespace lobby_test {
namespace {

class MultiplayerSceneTest : public LobbyTest {
protected:
    const std::string& Label(const std::string& name) {
        return ui.world.Find(name)->GetComponentInChildren<engine::Text>()->GetText();
    }
    bool Usable(const std::string& button) {
        engine::GameObject* object = ui.world.Find(button);
        return object && object->GetComponent<engine::Button>()->interactable;
    }
    // What that player is told next that matches, while this client's frames run.
    template <class Event>
    std::optional<Event> Awaited(server_test::TestPlayer& player,
                                 const std::function<bool(const Event&)>& match) {
        std::optional<Event> found;
        RunUntil([&] { return (found = player.Next<Event>(match, 0ms)).has_value(); });
        return found;
    }
    // Connected, in another player's room of that match kind, with the spawn window open.
    server_test::TestPlayer& EnterRoom(const std::string& match) {
        EXPECT_TRUE(Connect());
        server_test::TestPlayer& bea = OtherPlayer("Bea");
        protocol::RoomProps room;
        room.groupID = OthersRoom(bea, "Duel", "", 10, match);
        EXPECT_TRUE(bea.JoinGroup());
        client->ConnectRoom(room, [](const std::string& code) { ADD_FAILURE() << code; });
        EXPECT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));
        EXPECT_TRUE(RunUntil([&] { return client->isPlaying; }));
        EXPECT_TRUE(RunUntil([&] { return Usable("Spawn Button"); }));
        return bea;
    }
};

TEST_F(MultiplayerSceneTest, TheArenaEntersTheRoomsGroupAndLeavesTheMatch) {
    StartServer();
    server_test::TestPlayer& bea = EnterRoom("TM");
    EXPECT_EQ(Label("Spawn Room"), "Duel");
    EXPECT_TRUE(Usable("Leave Button"));
    // The others in the group see the newcomer enter.
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(2, protocol::kEnteredRoom));

    ui.Click("Leave Button");
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kGame; }));
    EXPECT_FALSE(client->isPlaying);
    EXPECT_TRUE(client->isConnected);
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(2, protocol::kLeftRoom));
}

TEST_F(MultiplayerSceneTest, OnlyATeamMatchShowsTheScoresTheGroupAnswersWith) {
    struct Case {
        const char* match;
        bool scoreboard;
    };
    for (const Case& c : {Case{"DM", false}, Case{"TM", true}}) {
        SCOPED_TRACE(c.match);
        StartServer();
        EnterRoom(c.match);
        ArenaConfig& config = *ArenaComponents::instance->arenaConfig;
        EXPECT_EQ(config.match->properly, c.match);
        EXPECT_EQ(ui.Shown("Team Score"), c.scoreboard);
        EXPECT_EQ(config.placarTeam1Text->GetText(), "0");
        EXPECT_EQ(config.placarTeam2Text->GetText(), "0");
        ui.Click("Leave Button");
        ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kGame; }));
        players.reset();
        EXPECT_EQ(server->Stop(), 0) << server->Log();
        server.reset();
        client->DisconnectFromServer();
        RunUntil([&] { return !client->isConnected; });
    }
}

TEST_F(MultiplayerSceneTest, TheFightRunsFromTheSpawnWindowToTheDefeatAndBack) {
    StartServer(R"({"respawnDelaySeconds": 0.2})");
    server_test::TestPlayer& bea = EnterRoom("DM");
    ArenaComponents& arena = *ArenaComponents::instance;
    ui.Click("Spawn Button");
    // The server creates the player's fighter; configured, it brings the HUD in.
    ASSERT_TRUE(RunUntil([&] { return ui.world.Find("Ana") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return arena.hud->GetGameObject().ActiveSelf(); }));
    EXPECT_FALSE(ui.Shown("Spawn Button"));
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(2, protocol::kEnteredRoom));

    // The fighter's report of its defeat; the server's answer runs the defeat flow.
    ui.world.Find("Ana")->GetComponent<PlayerInstance>()->arena.room.Get()->Death(0);
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Spawn Panel"); }));
    EXPECT_FALSE(ui.Shown("Spawn Button")) << "hidden until the advertising step";
    ASSERT_TRUE(RunUntil([&] { return Usable("Spawn Button"); }));
    ui.Click("Spawn Button");
    EXPECT_TRUE(RunUntil([&] { return arena.hud->GetGameObject().ActiveSelf(); }));
}

// A power-up equipped through the items button goes with the respawn request: the fighter the
// server creates wears it and carries its bonus (counted from its next transformation) for
// that life only, and one unit of it is used up.
TEST_F(MultiplayerSceneTest, APowerUpEquippedThroughTheItemsButtonLastsOneLifeAndIsUsedUp) {
    constexpr int kFlameAura = 10;
    const auto* aura =
        dynamic_cast<const OutfitInventoryItem*>(hub->CustomDatabase->GetInventoryItem(kFlameAura));
    ASSERT_NE(aura, nullptr);
    Inventory& inventory = *hub->Inventory;
    inventory.Register(kFlameAura);
    inventory.Register(kFlameAura);
    StartServer(R"({"respawnDelaySeconds": 0.2})");
    EnterRoom("DM");
    ArenaComponents& arena = *ArenaComponents::instance;
    // What the fighter of this life has of the aura: its bonus, and whether its rig wears it.
    auto wornBonus = [&]() -> std::optional<std::pair<float, bool>> {
        engine::GameObject* object = ui.world.Find("Ana");
        if (!object) return std::nullopt;
        auto& fighter = *object->GetComponent<PlayerInstance>();
        float bonus = 0;
        for (const AttributeProperty& extra : fighter.Attributes()->additionalAttributeData) {
            if (extra.type == AttributeType::Power) bonus += extra.value.Get();
        }
        bool worn = false;
        for (const CustomizeElement& element : fighter.Customize()->overrideData) {
            worn |= element.IsGroup(aura->outfitData.Type(), aura->outfitData.Layer());
        }
        return std::pair{bonus, worn};
    };

    ui.Click("Items Button");
    ASSERT_TRUE(RunUntil(
        [&] { return ui.Shown("Items Price Button") && Label("Items Price Button") == "Equip"; }));
    EXPECT_EQ(Label("Item Name"), "Flame Aura");
    ui.Click("Items Price Button");
    ASSERT_TRUE(RunUntil([&] { return Usable("Spawn Button"); }));
    EXPECT_EQ(hub->CustomizationManager->CustomItemData(), std::vector<int>{kFlameAura});
    ui.Click("Spawn Button");
    ASSERT_TRUE(RunUntil([&] { return arena.hud->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(wornBonus(), (std::pair{3.0f, true}));
    EXPECT_EQ(inventory.GetInventoryData(kFlameAura)->Value, 1);
    EXPECT_TRUE(hub->CustomizationManager->CustomItemData().empty());

    // The next life, without it.
    ui.world.Find("Ana")->GetComponent<PlayerInstance>()->arena.room.Get()->Death(0);
    ASSERT_TRUE(RunUntil([&] { return Usable("Spawn Button"); }));
    ui.Click("Spawn Button");
    ASSERT_TRUE(RunUntil([&] { return arena.hud->GetGameObject().ActiveSelf() && wornBonus(); }));
    EXPECT_EQ(wornBonus(), (std::pair{0.0f, false}));
    EXPECT_EQ(inventory.GetInventoryData(kFlameAura)->Value, 1);
}

// The arena chat's line goes through the room object the server made, cut to 40 characters;
// the server relays it to the whole group, and the arena shows it, and the others' lines.
TEST_F(MultiplayerSceneTest, AChatLineGoesThroughTheRoomToTheWholeGroup) {
    StartServer();
    server_test::TestPlayer& bea = EnterRoom("DM");
    ArenaChat& chat = *ArenaComponents::instance->arenaChat;
    ASSERT_TRUE(RunUntil([] { return Room::instance.Get() != nullptr; }));
    chat.OnFinish(std::string(45, 'a'));
    auto heard = Awaited<netlib::RpcEvent>(
        bea, [](const netlib::RpcEvent& e) { return e.name == "UpdateChat"; });
    ASSERT_TRUE(heard);
    const auto line = protocol::DecodeCall<tc::UpdateChat>(heard->args);
    ASSERT_TRUE(line);
    EXPECT_EQ(line.Value().name, "Ana");
    EXPECT_EQ(line.Value().message, std::string(40, 'a'));
    ASSERT_TRUE(RunUntil([&] { return chat.messageChatList.size() == 1; }));
    EXPECT_TRUE(chat.messageChatList.back().ends_with(": " + std::string(40, 'a')))
        << chat.messageChatList.back();

    bea.Send<ts::UpdateChat>(bea.roomView, {std::string("well met")});
    ASSERT_TRUE(RunUntil([&] { return chat.messageChatList.size() == 2; }));
    EXPECT_TRUE(chat.messageChatList.back().ends_with(": well met"));
    EXPECT_EQ(chat.messageChatUIList[1]->GetText(), chat.messageChatList.back());
}

// Each kill line of the server naming the local player pays the next reward once; frames and
// the server's other lines pay nothing.
TEST_F(MultiplayerSceneTest, EachKillLineNamingThePlayerPaysTheNextRewardOnce) {
    StartServer(R"({"respawnDelaySeconds": 0.2})");
    server_test::TestPlayer& bea = EnterRoom("DM");
    const std::vector<KillProps>& rewards = LobbyContent().kills.defeatConfig;
    ASSERT_GE(rewards.size(), 2u);
    CoinManager& coins = *hub->coinManager;
    auto balance = [&](CoinType type) { return coins.GetData(type)->value.GetValue(); };
    std::map<CoinType, int> expected;
    for (const CoinType type : {CoinType::Yellow, CoinType::Red, CoinType::Blue, CoinType::Green}) {
        expected[type] = balance(type);
    }

    ui.Click("Spawn Button");
    auto mine = Awaited<netlib::ViewCreatedEvent>(bea, [](const netlib::ViewCreatedEvent& e) {
        return e.templateName == protocol::kFighterTemplate;
    });
    ASSERT_TRUE(mine);
    ArenaChat& chat = *ArenaComponents::instance->arenaChat;
    for (std::size_t kill = 0; kill < 2; ++kill) {
        SCOPED_TRACE(kill);
        // The server holds a death reported before the fighter has lived its respawn delay.
        ASSERT_TRUE(bea.Respawn());
        const std::size_t linesBefore = chat.logLinesAdded;
        bea.Send<ts::Death>(bea.roomView, {std::int32_t{mine->owner}});
        ASSERT_TRUE(bea.Rpc<tc::UpdateLogPVP>());
        ASSERT_TRUE(RunUntil([&] { return chat.logLinesAdded > linesBefore; }));
        expected[rewards[kill].coinType] += rewards[kill].value.GetValue();
        RunUntil([] { return false; }, 500ms);
        for (const auto& [type, amount] : expected) {
            EXPECT_EQ(balance(type), amount) << EnumName(type);
        }
    }
}

TEST_F(MultiplayerSceneTest, ALostConnectionEndsTheMatchOnTheStartSceneWithANotice) {
    StartServer();
    EnterRoom("DM");
    players.reset();
    EXPECT_EQ(server->Stop(), 0) << server->Log();
    server.reset();
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kStart; }));
    EXPECT_FALSE(client->isPlaying);
    ASSERT_TRUE(hub->pendingNotice);
    EXPECT_EQ(hub->pendingNotice->title, "Connection lost");
}

TEST_F(MultiplayerSceneTest, ARoomTheGameCannotPlayIsRefusedWithANoticeAndTheWayBack) {
    client->roomData.roomName = "Elsewhere";
    client->roomData.roomMap = 99;
    ui.world.LoadSceneNow(scenes::kMultiplayerIndex);
    ui.Run(1);
    NoticeMotor& arenaNotice = *ArenaComponents::instance->pauseArena->_notice;
    EXPECT_EQ(arenaNotice._ui.tittleText->GetText(), "Error");
    const std::string& message = arenaNotice._ui.descriptionText->GetText();
    EXPECT_NE(message.find("map 99"), std::string::npos) << message;
    // Nothing of the arena was set up: no scenery, no scoreboard, no spawn window.
    EXPECT_EQ(ArenaComponents::instance->arenaConfig->map, nullptr);
    EXPECT_FALSE(Usable("Spawn Button"));
    // Without a connection nobody would answer the leave: the main menu comes at once.
    ui.Press(engine::Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return Scene() == scenes::kGame; }));
}

}  // namespace
}  // namespace lobby_test
