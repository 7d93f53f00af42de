/*
 * Checks the wire codec from both ends: what Encode writes must come back from DecodePacket, and
 * what breaks the format must be refused by both. Valid messages go through EncodeAll into one
 * buffer and are decoded for the side that receives them. Damaged packets are cut from a valid one
 * or written byte by byte, since Encode will not produce them.
 */
#include "netlib/wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace netlib {
namespace {

// Encode appends, so the messages end up back to back in one packet. A refused message is reported
// as a test failure and the rest are still encoded.
std::vector<std::uint8_t> EncodeAll(const std::vector<Message>& messages) {
    std::vector<std::uint8_t> bytes;
    for (const auto& m : messages) {
        EXPECT_TRUE(Encode(m, bytes));
    }
    return bytes;
}

Values EveryType() {
    return {
        std::int32_t{-7},     std::int32_t{INT32_MIN}, std::int32_t{INT32_MAX}, 2.5f, true, false,
        std::string("héllo"), std::string(),           Vec3{1, -2, 3.25f}};
}

TEST(Wire, EveryMessageRoundTripsInOnePacket) {
    const std::vector<Message> toServer = {
        LoginMessage{kWireVersion, "pw", EveryType()},
        RpcMessage{1, "CreateRoom", EveryType()},
        StateMessage{1005, 123456, {Vec3{1, 2, 3}, Vec3{}, std::string("CO1"), 0.5f}},
        InstantiateRequestMessage{"Fighter", EveryType()},
        DestroyRequestMessage{1001},
        TimeRequestMessage{UINT32_MAX},
    };
    auto decoded = DecodePacket(EncodeAll(toServer), Direction::ToServer);
    ASSERT_TRUE(decoded) << decoded.Reason();
    EXPECT_EQ(decoded.Value().size(), toServer.size());
    // std::get throws when the message at this index is of another kind, so these lookups also
    // check that the order was kept.
    const auto& rpc = std::get<RpcMessage>(decoded.Value()[1]);
    EXPECT_EQ(rpc.view, 1);
    EXPECT_EQ(rpc.name, "CreateRoom");
    EXPECT_EQ(rpc.args, EveryType());
    EXPECT_EQ(std::get<StateMessage>(decoded.Value()[2]).sendTimeMs, 123456u);
    EXPECT_EQ(std::get<TimeRequestMessage>(decoded.Value()[5]).clientTimeMs, UINT32_MAX);

    const std::vector<Message> toClient = {
        WelcomeMessage{42, 99},
        CreateMessage{INT32_MAX, 42, "Room", {std::int32_t{3}}},
        RemoveMessage{1000},
        TimeReplyMessage{1, 2},
        RpcMessage{999, "ServerList", {std::string("[]")}},
    };
    auto back = DecodePacket(EncodeAll(toClient), Direction::ToClient);
    ASSERT_TRUE(back) << back.Reason();
    const auto& create = std::get<CreateMessage>(back.Value()[1]);
    EXPECT_EQ(create.view, INT32_MAX);
    EXPECT_EQ(create.owner, 42);
    EXPECT_EQ(create.templateName, "Room");
}

// Encode takes no direction, so both messages encode without trouble and the refusal comes from
// the Direction given to the decoder.
TEST(Wire, EachSideRefusesTheOtherSidesKinds) {
    std::vector<std::uint8_t> login;
    ASSERT_TRUE(Encode(LoginMessage{}, login));
    EXPECT_FALSE(DecodePacket(login, Direction::ToClient));
    std::vector<std::uint8_t> create;
    ASSERT_TRUE(Encode(CreateMessage{1000, 1, "Room", {}}, create));
    EXPECT_FALSE(DecodePacket(create, Direction::ToServer));
}

// Uses a single message on purpose: a packet of several, cut exactly between two of them, would be
// a shorter but valid packet. Size 0 is among the prefixes.
TEST(Wire, EveryTruncationOfAValidPacketIsRefused) {
    const auto bytes = EncodeAll({RpcMessage{1001, "UpdateChat", EveryType()}});
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::span<const std::uint8_t> prefix(bytes.data(), size);
        EXPECT_FALSE(DecodePacket(prefix, Direction::ToServer)) << "prefix of " << size;
    }
}

TEST(Wire, MalformedBytesAreRefused) {
    // kind Rpc = 2, view 1, name "A", then the values.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // After the name come the value count and then a tag and payload per value: in the bool case
    // 1, 3, 2 is one value with tag 3 and payload 2.
    const std::vector<Case> cases = {
        {"unknown kind", {0x7F}},
        {"view zero", {2, 0, 1, 'A', 0}},
        {"view past int32", {2, 0x80, 0x80, 0x80, 0x80, 0x08, 1, 'A', 0}},
        {"varint of six bytes", {2, 0x81, 0x80, 0x80, 0x80, 0x80, 0x01, 1, 'A', 0}},
        {"empty name", {2, 1, 0, 0}},
        {"name with a space", {2, 1, 2, 'A', ' ', 0}},
        {"unknown value tag", {2, 1, 1, 'A', 1, 9}},
        {"bool of 2", {2, 1, 1, 'A', 1, 3, 2}},
        {"NaN float", {2, 1, 1, 'A', 1, 2, 0x00, 0x00, 0xC0, 0x7F}},
        {"infinite vec3", {2, 1, 1, 'A', 1, 5, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0, 0, 0, 0}},
        {"text longer than the packet", {2, 1, 1, 'A', 1, 4, 10, 'a'}},
        {"overlong UTF-8", {2, 1, 1, 'A', 1, 4, 2, 0xC0, 0xAF}},
        {"UTF-8 surrogate", {2, 1, 1, 'A', 1, 4, 3, 0xED, 0xA0, 0x80}},
        {"too many values", {2, 1, 1, 'A', 33}},
        {"trailing garbage", {2, 1, 1, 'A', 0, 0xFF}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodePacket(c.bytes, Direction::ToServer)) << c.what;
    }
    EXPECT_FALSE(DecodePacket({}, Direction::ToServer)) << "empty packet";
}

// Tests each limit from both sides, with the longest text and the largest value count accepted and
// one more of either refused.
TEST(Wire, EncodeRefusesWhatTheDecoderWouldRefuse) {
    const std::string longest(kMaxTextBytes, 'x');
    Values tooMany(kMaxValues + 1, Value{std::int32_t{1}});
    struct Case {
        const char* what;
        Message message;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"longest text", RpcMessage{1, "A", {longest}}, true},
        {"text one past the limit", RpcMessage{1, "A", {longest + "x"}}, false},
        {"most values", RpcMessage{1, "A", Values(kMaxValues, Value{true})}, true},
        {"one value too many", RpcMessage{1, "A", tooMany}, false},
        {"bad name", RpcMessage{1, "Update Chat", {}}, false},
        {"view zero", StateMessage{0, 0, {}}, false},
        {"NaN", StateMessage{1000, 0, {std::numeric_limits<float>::quiet_NaN()}}, false},
        {"invalid UTF-8", RpcMessage{1, "A", {std::string("\xFF")}}, false},
    };
    for (const auto& c : cases) {
        // Starts with one byte already in the buffer, so a refused message that left part of its
        // encoding behind would show as a size above 1.
        std::vector<std::uint8_t> out{9};
        EXPECT_EQ(Encode(c.message, out), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(out.size(), 1u) << c.what << ": output must stay untouched";
        }
    }
}

}  // namespace
}  // namespace netlib
