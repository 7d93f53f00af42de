// Room records and room lists as the client reads them and the server writes them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "protocol/room_props.h"

namespace protocol {
namespace {

using nlohmann::json;

TEST(RoomRecord, WrittenAndReadBackWithTheShortKeys) {
    // The creation values carry neither an id nor a count of players present, so both are set by
    // hand below. Those two and the fifteen creation values make up the 17 members expected in the
    // record.
    RoomProps room = RoomFromCreation(
        {"Arena", "pw", 2, 8, "O", "TM", "A", true, false, true, false, false, 5, 1, "C"});
    room.groupID = 12;
    room.roomCurrentPlayers = 3;
    const json record = RoomPropsToJson(room);
    EXPECT_EQ(record["N"], "Arena");
    EXPECT_EQ(record["P"], "pw");
    EXPECT_EQ(record["ID"], 12);
    EXPECT_EQ(record["CP"], 3);
    EXPECT_EQ(record["IA"], true);
    EXPECT_EQ(record["V"], 5);
    EXPECT_EQ(record.size(), 17u);
    // The record goes through its text form, so writing and parsing are both covered.
    auto back = ParseRoomRecord(record.dump());
    ASSERT_TRUE(back) << back.Reason();
    EXPECT_EQ(back.Value(), room);

    // The password member is left out when empty, and a missing one reads back as empty, so an
    // open room survives the round trip too.
    room.roomPassword.clear();
    EXPECT_FALSE(RoomPropsToJson(room).contains("P")) << "an open room writes no password";
}

TEST(RoomRecord, MissingMembersReadAsEmptyAndWrongTypesAreRefused) {
    auto open = ParseRoomRecord(R"({"N": "x", "ID": 3})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open.Value().roomPassword, "") << "no \"P\": an open room";
    EXPECT_EQ(open.Value().roomMaxPlayers, 0);
    EXPECT_FALSE(open.Value().roomCanFly);

    struct Case {
        const char* text;
        const char* reason;
    };
    // 2147483648 is one more than the largest 32-bit signed number, so it is refused and not
    // wrapped to a negative one. The number 1 does not pass for true, and the last text breaks off
    // in the middle of the object.
    const std::vector<Case> cases = {
        {R"({"N": 3})", "\"N\" is not a text"},
        {R"({"ID": 2147483648})", "\"ID\" is not a 32-bit whole number"},
        {R"({"M": 1.5})", "\"M\" is not a 32-bit whole number"},
        {R"({"CF": 1})", "\"CF\" is not true or false"},
        {R"([1])", "a room record is a JSON object"},
        {R"({"N": )", "not JSON"},
    };
    for (const auto& c : cases) {
        auto result = ParseRoomRecord(c.text);
        ASSERT_FALSE(result) << c.text;
        // Searches for the reason inside the message, because the parser may put more text round
        // it, such as the "room record: " seen in the list test.
        EXPECT_NE(result.Reason().find(c.reason), std::string::npos)
            << c.text << " -> " << result.Reason();
    }
}

TEST(RoomList, EmptyTextAndEmptyArrayAreNoRooms) {
    // Empty text counts as a list without rooms, although it is not valid JSON.
    auto none = ParseRoomList("");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.Value().empty());
    auto empty = ParseRoomList("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.Value().empty());
    auto two = ParseRoomList(R"([{"ID": 1}, {"ID": 2, "P": "*"}])");
    ASSERT_TRUE(two);
    ASSERT_EQ(two.Value().size(), 2u);
    EXPECT_EQ(two.Value()[1].roomPassword, "*");
    // One bad record refuses the whole list, including the good room before it. Positions count
    // from 0, so the second record is "room 1", and the record's own message follows that prefix.
    auto broken = ParseRoomList(R"([{"ID": 1}, {"ID": "2"}])");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Reason(), "room 1: room record: \"ID\" is not a 32-bit whole number");
    // An empty object is not an empty list.
    EXPECT_FALSE(ParseRoomList("{}"));
}

}  // namespace
}  // namespace protocol
