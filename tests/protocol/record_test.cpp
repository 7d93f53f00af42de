// Records to values and back: what fits a signature decodes, and what does not says why.
#include <gtest/gtest.h>

#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/object_data.h"

namespace protocol {
namespace {

using netlib::Values;

TEST(Records, EncodeInDeclaredOrderAndDecodeBack) {
    // The order of the initialisers is the order of the values sent. Counting from 0, "Arena" is
    // value 0, the 8 is value 3, the third flag is value 9 and "C" is value 14, which makes
    // fifteen in all.
    const to_server::CreateRoom room{"Arena", "pw", 2,     8,     "O", "TM", "A", true,
                                     false,   true, false, false, 0,   0,    "C"};
    const Values values = Arguments(room);
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values[0], netlib::Value{std::string("Arena")});
    EXPECT_EQ(values[3], netlib::Value{std::int32_t{8}});
    EXPECT_EQ(values[9], netlib::Value{true}) << "ignore attributes is the tenth value";
    EXPECT_EQ(values[14], netlib::Value{std::string("C")});
    // Decoding the encoded values and comparing whole records catches a field that is lost or
    // swapped in either direction, beyond the few positions checked above.
    auto back = DecodeCall<to_server::CreateRoom>(values);
    ASSERT_TRUE(back) << back.Reason();
    EXPECT_EQ(back.Value(), room);

    // An object's state makes the same round trip through ToValues and FromValues, with no
    // procedure name involved.
    const FighterState state{{1.5f, 2, 0}, {}, "W", 0.75f};
    auto decoded = FromValues<FighterState>(ToValues(state));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Value(), state);
}

TEST(Records, ATrailingOptionalValueMayBeLeftOut) {
    auto bare = DecodeCall<to_server::ConnectRoom>(Values{std::int32_t{7}});
    ASSERT_TRUE(bare) << bare.Reason();
    EXPECT_EQ(bare.Value().groupID, 7);
    EXPECT_FALSE(bare.Value().roomPassword);
    // An absent optional adds no value at all, not an empty text, so the list has one element and
    // not two.
    EXPECT_EQ(Arguments(bare.Value()), Values{std::int32_t{7}}) << "nothing sent for it";

    auto withPassword =
        DecodeCall<to_server::ConnectRoom>(Values{std::int32_t{7}, std::string("pw")});
    ASSERT_TRUE(withPassword);
    EXPECT_EQ(withPassword.Value().roomPassword, "pw");
    // Square brackets in the signature text mark the value that may be left out.
    EXPECT_EQ(SignatureText(kSignature<to_server::ConnectRoom>), "int32, [text]");
}

TEST(Records, ValuesThatDoNotFitAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        Values values;
        const char* reason;
    };
    // A wrong count is reported with the whole signature, a wrong type with its position counted
    // from 0. Nothing is converted: "1" is not parsed, and 1.0 is refused although it is a whole
    // number.
    const std::vector<Case> cases = {
        {"none for one", {}, "'Death': 0 values, expected int32"},
        {"two for one", {std::int32_t{1}, std::int32_t{2}}, "'Death': 2 values, expected int32"},
        {"text for int32", {std::string("1")}, "'Death': value 0 is text, expected int32"},
        {"float for int32", {1.0f}, "'Death': value 0 is float, expected int32"},
    };
    for (const auto& c : cases) {
        auto result = DecodeCall<to_server::Death>(c.values);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.Reason(), c.reason) << c.what;
    }
    // One or two values are accepted here, so three are too many. The message shows the optional
    // part in brackets.
    auto tooMany = DecodeCall<to_server::ConnectRoom>(
        Values{std::int32_t{1}, std::string("pw"), std::string("extra")});
    ASSERT_FALSE(tooMany);
    EXPECT_EQ(tooMany.Reason(), "'ConnectRoom': 3 values, expected int32, [text]");
    // Leaving out the optional value is allowed, but a value that is present must have the right
    // type.
    auto wrongOptional = DecodeCall<to_server::ConnectRoom>(Values{std::int32_t{1}, true});
    ASSERT_FALSE(wrongOptional);
    EXPECT_EQ(wrongOptional.Reason(), "'ConnectRoom': value 1 is bool, expected text");
}

TEST(Records, AnArrivedCallOfAnotherNameIsNotDecodedAsThisOne) {
    const netlib::RpcMessage rpc{1, std::string(NameOf<to_server::Flip>), {std::int32_t{1}}};
    EXPECT_TRUE(DecodeCall<to_server::Flip>(rpc));
    // The single int32 would fit Death as well, so only the check of the name can refuse this
    // call.
    auto other = DecodeCall<to_server::Death>(rpc);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.Reason(), "'Flip' is not 'Death'");
}

}  // namespace
}  // namespace protocol
