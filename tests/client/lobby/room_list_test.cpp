/*
 * Exercises the room list window in two ways. Some tests hand JSON straight to OnRequestData and
 * read back rows, arrows and page number, with no server involved. The others start a server,
 * connect, let other players make rooms, open the window and then click or type as a player would.
 * Rooms are made before the list is opened or refreshed, because a row appears only with the
 * answer to a request. Whatever depends on the server or on a window changing is waited for with
 * RunUntil.
 */
#include <nlohmann/json.hpp>

#include "client/records/lobby_settings.h"
#include "engine/rich_text.h"
#include "engine/ui_image.h"
#include "lobby_test_fixture.h"

namespace lobby_test {
namespace {

// A list of `count` open rooms named "Room 1"...
std::string Rooms(int count) {
    // Starting from an explicit array makes zero rooms dump as "[]"; a default json value would
    // dump as "null", which is not a list.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
        // Each inner pair starts with a string, so the library builds an object rather than an
        // array of arrays.
        list.push_back({{"N", "Room " + std::to_string(i)}, {"ID", i}, {"M", 0}, {"MP", 10}});
    }
    return list.dump();
}

class RoomListTest : public LobbyTest {
protected:
    NetworkRoomList& List() { return *windows.roomList; }
    // Reads the first arrow only; it stands for both.
    bool ArrowsUsable() { return List()._ui.arrowButton.at(0)->interactable; }
    // Joins the names of all rows with commas, empty rows included, so one string checks both
    // content and position. With four rows, two rooms on the page give "Room 9,Room 10,," and an
    // empty page gives ",,,".
    std::string Shown() {
        std::string names;
        for (size_t i = 0; i < List()._ui.slotData.size(); ++i) {
            names += (i ? "," : "") + List()._ui.slotData[i]->name_text->GetText();
        }
        return names;
    }
    // The status text decides, not the rows: an answer without rooms leaves the rows empty, just
    // as they are before it comes. The text must match the window's loading text exactly, or this
    // would hold too early.
    bool Loaded() {
        return ui.Shown("Rooms Window") && List()._ui.statusText->GetText() != "Loading rooms..";
    }
    void OpenList() {
        List().Open();
        ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    }
    // The title is part of the condition because the same window serves several notices:
    // "Connecting" may still be up when "Error" is awaited.
    bool NoticeShows(const std::string& title) {
        return RunUntil([&] { return ui.Shown("Notice Window") && NoticeTitle() == title; });
    }
    // Another player's private room "Locked" (password "abc") picked from the list: the
    // password prompt is open.
    void PickLockedRoom() {
        StartServer();
        ASSERT_TRUE(Connect());
        OthersRoom(OtherPlayer("Bea"), "Locked", "abc");
        OpenList();
        ui.Click("Rooms Private Button");
        // Waiting for the exact rows makes sure the private list has arrived and that the room is
        // in row 1, where the next click goes.
        ASSERT_TRUE(RunUntil([&] { return Shown() == "Locked,,,"; }));
        ui.Click("Rooms Slot 1");
        ASSERT_TRUE(NoticeShows("Password"));
    }
};

TEST_F(RoomListTest, PagesTurnAndWrapRoundAsTheRoomsRequire) {
    // The page numbers below are worked out for four rows, so another page size stops the test
    // here.
    ASSERT_EQ(List().PageSize(), 4);
    struct Turn {
        PageTurn turn;
        int page;
    };
    struct Case {
        int rooms;
        std::vector<Turn> turns;
        bool arrows;
    };
    // Ten rooms need three pages: right goes 1, 2, 3 and back to 1, then left goes to 3 and 2.
    // Eight rooms fill exactly two pages, so left from page 1 lands on 2 and no empty third page
    // exists. Three rooms or none make a single page: the arrows are off and a turn stays on page
    // 1.
    const Case cases[] = {
        {10,
         {{PageTurn::Right, 2},
          {PageTurn::Right, 3},
          {PageTurn::Right, 1},
          {PageTurn::Left, 3},
          {PageTurn::Left, 2}},
         true},
        {8, {{PageTurn::Left, 2}, {PageTurn::Right, 1}}, true},
        {3, {{PageTurn::Right, 1}, {PageTurn::Left, 1}}, false},
        {0, {{PageTurn::Left, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rooms << " rooms");
        // OnRequestData keeps the current page, so it is reset for each case; the ten-room case,
        // for one, ends on page 2.
        List().dataIndex = 1;
        List().OnRequestData(Rooms(c.rooms));
        EXPECT_EQ(ArrowsUsable(), c.arrows);
        for (const Turn& t : c.turns) {
            // Called directly rather than through the arrows, so that turning is also tried where
            // the arrows are disabled.
            List().ChangeSlot(t.turn);
            EXPECT_EQ(List().dataIndex, t.page);
        }
    }
    List().dataIndex = 1;
    List().OnRequestData(Rooms(10));
    // Left from page 1 wraps to page 3, which holds what remains after eight rooms: 9 and 10.
    List().ChangeSlot(PageTurn::Left);
    EXPECT_EQ(Shown(), "Room 9,Room 10,,");
    // A shorter list keeps the page, empty, until the player turns it.
    List().OnRequestData(Rooms(5));
    // Five rooms make two pages, so page 3 now lies past the end and has nothing to show.
    EXPECT_EQ(List().dataIndex, 3);
    EXPECT_EQ(Shown(), ",,,");
    EXPECT_FALSE(Row(0).button->interactable);
    // Turning right from beyond the last page wraps to page 1 instead of counting on to 4.
    List().ChangeSlot(PageTurn::Right);
    EXPECT_EQ(Shown(), "Room 1,Room 2,Room 3,Room 4");
}

TEST_F(RoomListTest, ARowShowsTheRoomsNameFillModeAndOptions) {
    const RoomIcons& icons = hub->lobbySettings->roomIcons;
    // Three rooms leave the fourth row empty. The second and third omit members on purpose, to
    // show what a row does without them.
    List().OnRequestData(R"([
        {"N":"Duel","MT":"DM","GM":"B","CP":3,"MP":8,"M":1,"G":true,"CF":false,"IA":true,"P":"*"},
        {"N":"Teams","MT":"TM","GM":"G","CP":1,"MP":6,"M":2},
        {"N":"<color=lime>Odd","GM":"X","M":99}
    ])");
    NetworkRoomSlot& duel = Row(0);
    EXPECT_EQ(duel.name_text->GetText(), "Duel");
    EXPECT_EQ(duel.count_text->GetText(), "3/8");
    EXPECT_EQ(duel.roomType_text->GetText(), "Beginner");
    // Comparing channels instead of an exact colour lets the shade change without breaking the
    // test.
    EXPECT_GT(duel.name_text->color.r, duel.name_text->color.g) << "a deathmatch is red";
    EXPECT_EQ(duel.gadget_image->color.a, 1.0f);
    // An option that is off stays faintly visible at kOptionOff, unlike in an empty row, where the
    // icon's alpha is 0.
    EXPECT_EQ(duel.fly_image->color.a, NetworkRoomSlot::kOptionOff);
    EXPECT_EQ(duel.ignoreAttribute_image->color.a, 1.0f);
    EXPECT_EQ(duel.lock_image->color.a, 1.0f) << "a private room shows its lock";
    ASSERT_TRUE(duel.icon_image->sprite);
    EXPECT_EQ(duel.icon_image->sprite->name, "map/canyon/room");
    EXPECT_TRUE(duel.button->interactable);

    NetworkRoomSlot& teams = Row(1);
    EXPECT_EQ(teams.roomType_text->GetText(), "Gods");
    EXPECT_GT(teams.name_text->color.g, teams.name_text->color.r) << "any other match is green";
    EXPECT_EQ(teams.lock_image->color.a, 0.0f) << "no password member: an open room";

    NetworkRoomSlot& odd = Row(2);
    // A single run holding the tag's own letters proves that the name was escaped; parsed as
    // markup, it would lose "<color=lime>".
    EXPECT_EQ(engine::ParseRichText(odd.name_text->GetText()),
              (std::vector<engine::TextRun>{{"<color=lime>Odd", std::nullopt}}))
        << "markup in a room's name shows as letters";
    EXPECT_EQ(odd.roomType_text->GetText(), "") << "a code the rules do not name";
    EXPECT_EQ(odd.icon_image->sprite ? odd.icon_image->sprite->name : "", icons.empty)
        << "an unknown map shows the picture of an empty row";

    NetworkRoomSlot& empty = Row(3);
    EXPECT_EQ(empty.name_text->GetText(), "");
    EXPECT_TRUE(empty.icon_image->sprite || empty.icon_image->color.a == 0.0f) << "no white box";
    EXPECT_EQ(empty.gadget_image->color.a, 0.0f);
    EXPECT_FALSE(empty.button->interactable);

    // A list that is not one gives no rooms, and the window stays usable.
    List().OnRequestData("{not json");
    // The three rooms of the previous list are gone: unreadable input clears the rows instead of
    // leaving old ones.
    EXPECT_EQ(Shown(), ",,,");
    EXPECT_TRUE(List()._ui.menuButton.at(0)->interactable);
}

// Neither StartServer nor Connect is called, so loading has to finish without any answer.
TEST_F(RoomListTest, WithoutAConnectionTheListIsEmptyAndUsable) {
    OpenList();
    EXPECT_EQ(Shown(), ",,,");
    EXPECT_EQ(List()._ui.statusText->GetText(), "No rooms here yet");
    ui.Click("Rooms Private Button");
    EXPECT_TRUE(List()._ui.menuButton.at(0)->interactable);
    ui.Click("Rooms Close Button");
    EXPECT_TRUE(RunUntil([&] { return !ui.Shown("Rooms Window"); }));
}

TEST_F(RoomListTest, AnOpenRoomIsEnteredFromItsRow) {
    StartServer();
    ASSERT_TRUE(Connect());
    OthersRoom(OtherPlayer("Bea"), "Open door");
    OpenList();
    EXPECT_EQ(Shown(), "Open door,,,");
    EXPECT_EQ(Row(0).count_text->GetText(), "1/10");
    ui.Click("Rooms Slot 1");
    ASSERT_TRUE(NoticeShows("Connecting"));
    EXPECT_EQ(NoticeMessage(), "Conneting to room: Open door");
    EXPECT_FALSE(ui.Shown("Notice Close Button")) << "nothing to press while it connects";
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));
    EXPECT_EQ(client->roomData.roomName, "Open door");
    // Bea, counted as 1/10 in the row, plus the player who just entered.
    EXPECT_EQ(client->roomData.roomCurrentPlayers, 2);
}

TEST_F(RoomListTest, APrivateRoomAsksForItsPasswordUntilTheServerTakesIt) {
    // A failed ASSERT inside a helper leaves only the helper; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(PickLockedRoom());
    EXPECT_EQ(NoticeMessage(), "Tip Passowrd");
    engine::InputField& field = *notice->_ui.inputField;
    EXPECT_EQ(field.characterLimit, 5);

    ui.Click("Notice Field");
    ui.Type("ab");
    EXPECT_FALSE(notice->_ui.confirmButton->interactable) << "three letters at least";
    // "abd" is long enough to be sent but wrong, so the refusal comes from checking the password
    // and not from the length rule.
    ui.Type("d");
    ui.Click("Notice Confirm Button");
    ASSERT_TRUE(NoticeShows("Error"));
    EXPECT_EQ(NoticeMessage(), "Wrong password, try another one!");
    EXPECT_EQ(Scene(), scenes::kGame);

    ui.Click("Notice Close Button");
    ASSERT_TRUE(NoticeShows("Password")) << "the prompt comes back";
    // If the field kept "abd", the next typing would be added to it and the right password would
    // never be sent.
    EXPECT_EQ(field.GetText(), "");
    ui.Click("Notice Field");
    ui.Type("abc");
    ui.Press(engine::Key::Return);
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));
    EXPECT_EQ(client->roomData.roomName, "Locked");
}

TEST_F(RoomListTest, CancellingThePasswordReturnsToTheList) {
    ASSERT_NO_FATAL_FAILURE(PickLockedRoom());
    ui.Press(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Rooms Window") && !ui.Shown("Notice Window"); }));
    // Waited for separately, since the buttons may become usable only some frames after the window
    // shows.
    EXPECT_TRUE(RunUntil([&] { return List()._ui.menuButton.at(0)->interactable; }));
}

TEST_F(RoomListTest, AFullOrVanishedRoomSaysSoAndTheListComesBack) {
    StartServer();
    ASSERT_TRUE(Connect());
    // With a limit of 1, Bea alone fills her room, and it is still listed.
    OthersRoom(OtherPlayer("Bea"), "Alone", "", 1);
    server_test::TestPlayer& cid = OtherPlayer("Cid");
    OthersRoom(cid, "Leaving");
    OpenList();
    ASSERT_EQ(Shown(), "Alone,Leaving,,");

    ui.Click("Rooms Slot 1");
    ASSERT_TRUE(NoticeShows("Error"));
    EXPECT_EQ(NoticeMessage(), "players limit reached");
    ui.Click("Notice Close Button");
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Rooms Window") && Shown() == "Alone,Leaving,,"; }));

    // The room goes while the list still shows it.
    cid.Lobby<ts::AbandonarPartida>();
    // Cid's callback confirms that the server has handled the departure; without this wait the
    // click could reach the server while the room still exists.
    ASSERT_TRUE(cid.Rpc<tc::AbandonarPartidaCallback>());
    ui.Click("Rooms Slot 2");
    ASSERT_TRUE(NoticeShows("Error"));
    EXPECT_EQ(NoticeMessage(), "Room unavailable");
    ui.Click("Notice Close Button");
    ASSERT_TRUE(RunUntil([&] { return ui.Shown("Rooms Window") && Shown() == "Alone,,,"; }))
        << "the list is asked for again";
}

TEST_F(RoomListTest, RefreshAsksForTheSameKindAgain) {
    StartServer();
    ASSERT_TRUE(Connect());
    server_test::TestPlayer& bea = OtherPlayer("Bea");
    OpenList();
    ui.Click("Rooms Private Button");
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    EXPECT_EQ(Shown(), ",,,");
    // Both rooms are made after the private list has loaded, so only a new request can bring them.
    // "Open door" is there to expose a refresh that falls back to the other kind: it must not
    // appear.
    OthersRoom(bea, "Locked", "abc");
    OthersRoom(OtherPlayer("Cid"), "Open door");
    ui.Click("Rooms Refresh Button");
    EXPECT_TRUE(RunUntil([&] { return Shown() == "Locked,,,"; }));
}

TEST_F(RoomListTest, TheKeyboardAloneEntersARoom) {
    StartServer();
    ASSERT_TRUE(Connect());
    OthersRoom(OtherPlayer("Bea"), "Open door");
    OpenList();
    ASSERT_EQ(Shown(), "Open door,,,");
    // The limit of 12 presses turns a focus order that never reaches the row into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 12 && ui.Focused() != "Rooms Slot 1"; ++i) {
        ui.Press(engine::Key::Tab);
    }
    ASSERT_EQ(ui.Focused(), "Rooms Slot 1");
    ui.Press(engine::Key::Return);
    EXPECT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));
}

}  // namespace
}  // namespace lobby_test
