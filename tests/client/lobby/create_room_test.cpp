/*
 * Drives the create-room wizard by clicks and typing, then checks the record it fills and the room
 * the server makes from it. The steps run from the Room Info form through the Room Config and Map
 * choices to the Room Options form. Both forms share one window and both choices another, so a
 * step is recognised by window and title together. Windows change over frames, so a step is
 * awaited before the next click. The last two tests also start a server and connect to it first.
 */
#include "engine/toggle.h"
#include "lobby_test_fixture.h"

namespace lobby_test {
namespace {

class CreateRoomTest : public LobbyTest {
protected:
    CreateRoomChoice& Wizard() { return *windows.createRoom; }
    bool ApplyUsable() { return Form()._ui.apply_Button->interactable; }
    const std::string& FormTitle() { return TextOf(Form()._ui.tittle_text); }
    const std::string& ChoiceTitle() { return TextOf(Choices()._ui.tittle_text); }
    bool FormShows(const std::string& title) {
        return RunUntil([&] { return ui.Shown("Room Form Window") && FormTitle() == title; });
    }
    bool ChoiceShows(const std::string& title) {
        return RunUntil([&] { return ui.Shown("Room Choice Window") && ChoiceTitle() == title; });
    }
    // Slot numbers in object names count from 1, while the wizard's record counts from 0: map slot
    // 2 ends up as roomMap 1.
    std::string SlotText(int number) {
        return ui.world.Find("Room Choice Slot " + std::to_string(number))
            ->GetComponentInChildren<engine::Text>()
            ->GetText();
    }
    void TypeInto(const std::string& field, const std::string& text) {
        // The click gives the field the focus, so the field's window must already be showing.
        ui.Click(field);
        ui.Type(text);
    }
    std::string PlayerCount() { return TextOf(Wizard().css_playerCount->numerical_text); }
    // From the room info form to the options of the map at `mapSlot`.
    void ToOptions(const std::string& name, const std::string& password, int mapSlot) {
        // A failed ASSERT_TRUE leaves only this helper, not the calling test, which then goes on
        // from whatever step was reached.
        Wizard().Open();
        ASSERT_TRUE(FormShows("Room Info"));
        TypeInto("Room Form Field 1", name);
        TypeInto("Room Form Field 2", password);
        ui.Click("Room Form Apply Button");
        ASSERT_TRUE(ChoiceShows("Room Config"));
        ui.Click("Room Choice Apply Button");
        ASSERT_TRUE(ChoiceShows("Map"));
        ui.Click("Room Choice Slot " + std::to_string(mapSlot));
        ASSERT_TRUE(FormShows("Room Options"));
    }
};

TEST_F(CreateRoomTest, TheRoomInfoFormTakesOnlyANameAndPasswordThatFit) {
    Wizard().Open();
    ASSERT_TRUE(FormShows("Room Info"));
    EXPECT_EQ(Form().ActiveRows(), 2);
    EXPECT_FALSE(ApplyUsable());
    struct Case {
        const char* name;
        const char* password;
        bool usable;
    };
    // Names of 3 to 16 letters; no password, or 3 to 5 letters as the join prompt takes.
    const Case cases[] = {
        {"ab", "", false},
        {"abc", "", true},
        {"Ωμέγα", "", true},
        {"abc", "ab", false},
        {"abc", "abcde", true},
        {"", "abc", false},
        {"sixteen letters!", "", true},
    };
    // The cases sit on the edges: "ab" is one letter short and "sixteen letters!" is exactly 16
    // characters, while "abcde" is the longest password. The Greek name shows that text outside
    // ASCII is taken too.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.name << "\" \"" << c.password << '"');
        windows.createRoom->_css->Configure(1, nullptr, nullptr);  // clears both fields
        TypeInto("Room Form Field 1", c.name);
        TypeInto("Room Form Field 2", c.password);
        EXPECT_EQ(ApplyUsable(), c.usable);
        // The record follows the field even while Apply is off: after typing "ab" it already holds
        // "ab".
        EXPECT_EQ(Wizard().roomData.name, c.name);
    }
    // The upper bounds are checked as limits of the fields themselves, since no case in the table
    // is longer than 16 or 5.
    EXPECT_EQ(
        ui.world.Find("Room Form Field 1")->GetComponent<engine::InputField>()->characterLimit, 16);
    EXPECT_EQ(
        ui.world.Find("Room Form Field 2")->GetComponent<engine::InputField>()->characterLimit, 5);
    ui.Click("Room Form Close Button");
    EXPECT_TRUE(RunUntil([&] { return !ui.Shown("Room Form Window"); })) << "the wizard ends";
}

TEST_F(CreateRoomTest, TheStepsGoForwardAndBackAndReuseTheirRows) {
    ToOptions("Canyon", "", 2);
    // Three rows: two toggles and one number, against the two text rows of Room Info in the same
    // window.
    EXPECT_EQ(Form().ActiveRows(), 3);
    EXPECT_EQ(PlayerCount(), "8") << "Red Canyon takes 8 players";
    EXPECT_TRUE(ui.world.Find("Room Form Toggle 1")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(ui.world.Find("Room Form Toggle 2")->GetComponent<engine::Toggle>()->IsOn());

    // The count stays within what the map allows.
    ui.Click("Room Form Number 1 Up");
    // The count starts at the map's maximum, so Up has nothing left to add.
    EXPECT_EQ(PlayerCount(), "8");
    // Seven clicks bring 8 down to 1; the last two must change nothing.
    for (int i = 0; i < 9; ++i) {
        ui.Click("Room Form Number 1 Down");
    }
    EXPECT_EQ(PlayerCount(), "1") << "never a room for no player";
    // The label and the record are checked apart, because the server is sent the record and not
    // the label.
    EXPECT_EQ(Wizard().roomData.playerCount, 1);

    // Back to the maps: gadgets off, flying on; another map resets the count.
    Wizard().roomData.useGadget = true;
    // Both values are first set to the opposite of what is expected, so the checks below prove a
    // reset and not just untouched defaults.
    Wizard().roomData.canFly = false;
    ui.Click("Room Form Close Button");
    ASSERT_TRUE(ChoiceShows("Map"));
    EXPECT_FALSE(Wizard().roomData.useGadget);
    EXPECT_TRUE(Wizard().roomData.canFly);
    ui.Click("Room Choice Slot 3");
    ASSERT_TRUE(FormShows("Room Options"));
    // The 1 left from the previous map is gone; the count starts again at this map's own maximum.
    EXPECT_EQ(PlayerCount(), "6");
    // The options have been opened twice by now, so building rows anew each time would give 4
    // toggles and 2 numbers.
    EXPECT_EQ(Form().toggleData.size(), 2u) << "the rows were reused, not built again";
    EXPECT_EQ(Form().numericalData.size(), 1u);

    // Each close goes one step back.
    ui.Click("Room Form Close Button");
    ASSERT_TRUE(ChoiceShows("Map"));
    // Escape must do the same as the window's close button, which is used for the step after.
    ui.Press(engine::Key::Escape);
    ASSERT_TRUE(ChoiceShows("Room Config"));
    ui.Click("Room Choice Close Button");
    ASSERT_TRUE(FormShows("Room Info"));
    EXPECT_EQ(Form().inputData.size(), 2u);
}

TEST_F(CreateRoomTest, EachRowOfRoomConfigCyclesItsChoices) {
    Wizard().Open();
    ASSERT_TRUE(FormShows("Room Info"));
    TypeInto("Room Form Field 1", "Canyon");
    ui.Click("Room Form Apply Button");
    ASSERT_TRUE(ChoiceShows("Room Config"));
    EXPECT_EQ(SlotText(1), "Deathmatch");
    std::vector<int> matches;
    // The list holds two match kinds, so the third click is needed to show that it wraps round: 1,
    // 0, 1.
    for (int i = 0; i < 3; ++i) {
        ui.Click("Room Choice Slot 1");
        matches.push_back(Wizard().matchIndex);
    }
    EXPECT_EQ(matches, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(SlotText(1), "Team match");
    // Character type and game mode cycle the same way over their own lists.
    std::vector<int> modes;
    // One call more than the three game modes, so the index passes through 0 and reaches 1 again.
    for (int i = 0; i < 4; ++i) {
        Wizard().OnSelect(2);
        modes.push_back(Wizard().gameModeIndex);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(CreateRoomTest, TheServerMakesTheRoomTheWizardDescribed) {
    StartServer();
    ASSERT_TRUE(Connect());
    Wizard().Open();
    ASSERT_TRUE(FormShows("Room Info"));
    TypeInto("Room Form Field 1", "Canyon");
    TypeInto("Room Form Field 2", "abc");
    ui.Click("Room Form Apply Button");
    ASSERT_TRUE(ChoiceShows("Room Config"));
    ui.Click("Room Choice Slot 1");  // team match
    ui.Click("Room Choice Apply Button");
    ASSERT_TRUE(ChoiceShows("Map"));
    ui.Click("Room Choice Slot 2");
    ASSERT_TRUE(FormShows("Room Options"));
    // Toggle 1 starts on and toggle 2 off, so one click reverses each and the room below must
    // differ from the defaults.
    ui.Click("Room Form Toggle 1");  // reverse form off
    ui.Click("Room Form Toggle 2");  // ignore attributes on
    ui.Click("Room Form Number 1 Down");
    ui.Click("Room Form Apply Button");
    // The notice is awaited before the scene, since it belongs to the time between Apply and the
    // arena.
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Notice Window"); }));
    EXPECT_EQ(NoticeTitle(), "Create Room");
    EXPECT_EQ(NoticeMessage(), "Connecting on room");
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));

    // The values follow from the clicks: one click on the match row gives "TM", map slot 2 gives
    // index 1, and 8 players less one gives 7. Game mode, character type, game type, flying and
    // gadgets were not touched, so they show the wizard's defaults.
    const protocol::RoomProps& room = client->roomData;
    EXPECT_EQ(room.roomName, "Canyon");
    EXPECT_FALSE(room.roomPassword.empty()) << "private";
    EXPECT_EQ(room.roomMatch, "TM");
    EXPECT_EQ(room.roomGameMode, "O");
    EXPECT_EQ(room.roomCharacterType, "A");
    EXPECT_EQ(room.roomGameType, "C");
    EXPECT_EQ(room.roomMap, 1);
    EXPECT_EQ(room.roomMaxPlayers, 7);
    EXPECT_FALSE(room.reverseTransformation);
    EXPECT_TRUE(room.ignoreAttributes);
    EXPECT_TRUE(room.roomCanFly);
    EXPECT_FALSE(room.roomGadgets);

    // The password made is the one the prompt asks for.
    server_test::TestPlayer& bea = OtherPlayer("Bea");
    // A second player joins with the plain password, so it is the server that judges it and not
    // the client's own record.
    bea.Lobby<ts::ConnectRoom>(protocol::Arguments(ts::ConnectRoom{room.groupID, "abc"}));
    EXPECT_TRUE(bea.Rpc<tc::ConnectedToRoom>());
}

TEST_F(CreateRoomTest, ARefusedRoomSaysWhyAndBringsTheOptionsBack) {
    // Room for one only: Bea's takes it, so the client's request has to be refused by the server.
    StartServer(R"({"maxRooms": 1})");
    ASSERT_TRUE(Connect());
    OthersRoom(OtherPlayer("Bea"), "The only one");
    ToOptions("Canyon", "", 1);
    ui.Click("Room Form Apply Button");
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Notice Window") && NoticeTitle() == "Error"; }));
    EXPECT_EQ(NoticeMessage(), "The server has no place for another room now");
    ui.Click("Notice Close Button");
    ASSERT_TRUE(FormShows("Room Options"));
    EXPECT_EQ(Scene(), scenes::kGame);

    // Without a connection the answer comes at once, and the way back is the same.
    client->DisconnectFromServer();
    // The drop is awaited so that Apply is not clicked while the client still counts as connected.
    ASSERT_TRUE(RunUntil([&] { return !client->isConnected; }));
    ui.Click("Room Form Apply Button");
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Notice Window") && NoticeTitle() == "Error"; }))
        << NoticeTitle() << " " << ui.Shown("Notice Window") << ui.Shown("Room Form Window");
    EXPECT_EQ(NoticeMessage(), "Room unavailable");
    ui.Click("Notice Close Button");
    EXPECT_TRUE(FormShows("Room Options"));
}

}  // namespace
}  // namespace lobby_test
