/*
 * Feeds literal answer texts to the functions that turn web replies into typed results, then
 * checks the result and the fields that come with it. The Decode functions report a failure
 * through Reason(), while the Classify functions turn malformed JSON into NoAnswer. No network is
 * needed: even the download information test builds its response by hand.
 */
#include <gtest/gtest.h>

#include "client/web/php_answers.h"
#include "log_capture.h"

namespace {

TEST(SignInAnswerTest, NullAnywhereThenEmptyThenTheProfile) {
    struct Case {
        const char* answer;
        SignInAnswer::Result expected;
    };
    // The letters null anywhere in the text mean NotRegistered, even inside a name: "nullify"
    // contains them, while "Nul" is one letter short and signs in. In the last NoAnswer row the
    // JSON is valid, but userName is a number and userP a text.
    const std::vector<Case> cases = {
        {"null", SignInAnswer::Result::NotRegistered},
        {R"({"userName":"Kaio","userTag":null,"userP":3})", SignInAnswer::Result::NotRegistered},
        {R"({"userName":"nullify"})", SignInAnswer::Result::NotRegistered},
        {"", SignInAnswer::Result::NoAnswer},
        {"<html>Bad Gateway</html>", SignInAnswer::Result::NoAnswer},
        {R"({"userName":5.5e3, "userP":"x"})", SignInAnswer::Result::NoAnswer},
        {R"({"userName":"Nul","userP":3})", SignInAnswer::Result::SignedIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifySignIn(c.answer).result, c.expected) << c.answer;
    }
}

TEST(SignInAnswerTest, FieldNamesMatchWhateverTheirLetterCase) {
    const auto answer = ClassifySignIn(
        R"({"USERNAME":"Kaio","usertag":"TAG","ClanName":"Sky","USERP":42,"clanid":7,"CLANCOLOR":-3})");
    ASSERT_EQ(answer.result, SignInAnswer::Result::SignedIn);
    EXPECT_EQ(answer.info.userName.Get(), "Kaio");
    EXPECT_EQ(answer.info.userTag.Get(), "TAG");
    EXPECT_EQ(answer.info.clanName.Get(), "Sky");
    EXPECT_EQ(answer.info.userP, 42);
    EXPECT_EQ(answer.info.clanId, 7);
    EXPECT_EQ(answer.info.clanColor, -3);

    // Fields left out stay empty or zero, and an unknown field does not spoil the answer, even one
    // holding a list.
    const auto sparse = ClassifySignIn(R"({"userName":"Solo","extra":[1,2]})");
    ASSERT_EQ(sparse.result, SignInAnswer::Result::SignedIn);
    EXPECT_EQ(sparse.info.userTag.Get(), "");
    EXPECT_EQ(sparse.info.userP, 0);
}

TEST(RecordDecodingTest, FailuresGiveTheReasonAndAreLogged) {
    EXPECT_FALSE(DecodePHPData("not json"));
    EXPECT_EQ(DecodePHPData("not json").Reason(), "PHPData: the answer is not JSON");
    EXPECT_FALSE(DecodePHPData("[1]"));
    // 4294967296 is 2 to the power 32; cut down to 32 bits it would become 0 and pass for a valid
    // code, so it must be refused.
    EXPECT_EQ(DecodePHPData(R"({"code":4294967296})").Reason(),
              "PHPData.code: number out of range (-2147483648 to 2147483647)");
    EXPECT_EQ(DecodePHPData(R"({"message":{}})").Reason(), "PHPData.message: expected a text");
    // The index in the reason counts from zero, so [1] names the second row, the bare 3.
    EXPECT_EQ(DecodeRankingList(R"([{"Name":"a"}, 3])").Reason(),
              "PHPRankingData[1]: a row is not a JSON object");
    EXPECT_FALSE(DecodeRankingList(R"({"Name":"a"})"));

    // The request that meets such an answer logs why it takes it as no answer.
    LogCapture log;
    EXPECT_EQ(ClassifyRegistration("not json"), RegistrationAnswer::NoAnswer);
    EXPECT_TRUE(log.Contains("PHPData: the answer is not JSON"));
    EXPECT_EQ(ClassifyDailyReward(R"({"code":4294967296})").result,
              DailyRewardAnswer::Result::NoAnswer);
    EXPECT_TRUE(log.Contains("PHPData.code: number out of range"));

    const auto data = DecodePHPData(R"({"ID":-1,"Code":1,"TYPE":1,"Message":"x","more":true})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->id, -1);
    EXPECT_EQ(data->code, 1);
    EXPECT_EQ(data->type, PHPMessageType::Error);
    EXPECT_EQ(data->message, "x");
}

TEST(RegistrationAndDailyAnswerTest, TypeAndCodeDecideWhatFollows) {
    EXPECT_EQ(ClassifyRegistration(R"({"type":2})"), RegistrationAnswer::Registered);
    // Of the types tried, 2 registers, while 1 and 0 both read as a taken name.
    EXPECT_EQ(ClassifyRegistration(R"({"type":1,"code":1})"), RegistrationAnswer::NameTaken);
    EXPECT_EQ(ClassifyRegistration(R"({"type":0})"), RegistrationAnswer::NameTaken);
    EXPECT_EQ(ClassifyRegistration(""), RegistrationAnswer::NoAnswer);

    struct Case {
        const char* answer;
        DailyRewardAnswer::Result expected;
        const char* reward;
    };
    // Under type 1 the code decides: 1 is already delivered, 2 is nothing to give. With type 2, or
    // with no type at all, the message becomes the reward's id.
    const std::vector<Case> cases = {
        {R"({"type":1,"code":1,"message":"x"})", DailyRewardAnswer::Result::AlreadyDelivered, ""},
        {R"({"type":1,"code":2,"message":"x"})", DailyRewardAnswer::Result::Nothing, ""},
        {R"({"type":2,"message":"reward-7"})", DailyRewardAnswer::Result::Reward, "reward-7"},
        {R"({"message":"r0"})", DailyRewardAnswer::Result::Reward, "r0"},
        {"", DailyRewardAnswer::Result::NoAnswer, ""},
        {"too many requests", DailyRewardAnswer::Result::NoAnswer, ""},
    };
    for (const auto& c : cases) {
        const auto answer = ClassifyDailyReward(c.answer);
        EXPECT_EQ(answer.result, c.expected) << c.answer;
        // Compared in every row, because the message "x" of an error must not end up as a reward
        // id.
        EXPECT_EQ(answer.rewardId, c.reward) << c.answer;
    }
}

TEST(GiftCodeAnswerTest, TheOuterTypeAloneSelectsTheInnerRecord) {
    // The result field is a text that itself holds JSON, so it takes a second decoding. Outer type
    // 1 picks the money record and 2 the character record; the inner type is 3 in both answers and
    // changes nothing.
    const auto money = ClassifyGiftCode(R"({"Type":1,"Result":"{\"VALUE\":\"0250\",\"type\":3}"})");
    ASSERT_EQ(money.result, GiftCodeAnswer::Result::Money);
    EXPECT_EQ(money.coin.value, "0250") << "the amount stays as sent";
    EXPECT_EQ(money.coin.type, 3);

    const auto character =
        ClassifyGiftCode(R"({"type":2,"result":"{\"value\":\"07\",\"type\":3}"})");
    ASSERT_EQ(character.result, GiftCodeAnswer::Result::Character);
    EXPECT_EQ(character.character.value, "07");

    struct Case {
        const char* answer;
        GiftCodeAnswer::Result expected;
    };
    // A missing outer type counts like 0, not found. Types 3 and 4 are ignored. Under types 1 and
    // 2, an inner text that cannot be decoded, the empty one included, makes the whole answer
    // NoAnswer.
    const std::vector<Case> cases = {
        {"", GiftCodeAnswer::Result::NoAnswer},
        {R"({"type":0,"result":""})", GiftCodeAnswer::Result::NotFound},
        {R"({"result":"{\"value\":\"1\"}"})", GiftCodeAnswer::Result::NotFound},
        {R"({"type":3,"result":"{}"})", GiftCodeAnswer::Result::Ignored},
        {R"({"type":4,"result":"{}"})", GiftCodeAnswer::Result::Ignored},
        {R"({"type":1,"result":"not json"})", GiftCodeAnswer::Result::NoAnswer},
        {R"({"type":2,"result":""})", GiftCodeAnswer::Result::NoAnswer},
        {R"({"type":"money"})", GiftCodeAnswer::Result::NoAnswer},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyGiftCode(c.answer).result, c.expected) << c.answer;
    }
}

TEST(RankingAnswerTest, RowsInTheOrderReceived) {
    // B comes before A, so sorting by name would break the test, and the empty object stays as a
    // third row with blank fields.
    const auto list = ClassifyRankingList(
        R"([{"userid":"9","score":"50","name":"B"},{"UserId":"3","Score":"20","Name":"A"},{}])");
    ASSERT_EQ(list.result, RankingListAnswer::Result::Rows);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].Name, "B");
    EXPECT_EQ(list.rows[0].Score, "50");
    EXPECT_EQ(list.rows[1].UserId, "3");
    EXPECT_EQ(list.rows[2].Name, "");
    EXPECT_EQ(ClassifyRankingList("").result, RankingListAnswer::Result::NoAnswer);
    // An empty list is an answer with no rows, unlike an empty text.
    EXPECT_EQ(ClassifyRankingList("[]").result, RankingListAnswer::Result::Rows);
}

TEST(VersionAnswersTest, VersionAndDownloadInformation) {
    EXPECT_EQ(ClassifyVersion("1.0.3", "1.0.3"), VersionAnswer::UpToDate);
    // The comparison is exact: a trailing space is enough to count as outdated, and so is an empty
    // answer.
    EXPECT_EQ(ClassifyVersion("1.0.3 ", "1.0.3"), VersionAnswer::Outdated);
    EXPECT_EQ(ClassifyVersion("", "1.0.3"), VersionAnswer::Outdated);

    auto answered = [](std::string body) {
        engine::HttpResponse response;
        response.outcome = engine::HttpOutcome::Answered;
        response.status = 200;
        response.body = std::move(body);
        return ClassifyDownloadInfo(response);
    };
    // A default-built response must read as a failed transfer, not as an empty answer.
    EXPECT_EQ(ClassifyDownloadInfo(engine::HttpResponse{}).result,
              DownloadInfoAnswer::Result::TransportFailed);
    EXPECT_EQ(answered("").result, DownloadInfoAnswer::Result::Empty);
    const auto package = answered("com.example.sequel");
    EXPECT_EQ(package.result, DownloadInfoAnswer::Result::StorePackage);
    EXPECT_EQ(package.package, "com.example.sequel");
    const auto version = answered("104");
    EXPECT_EQ(version.result, DownloadInfoAnswer::Result::Version);
    EXPECT_EQ(version.version, 104);
    EXPECT_EQ(answered("1.0.4").result, DownloadInfoAnswer::Result::Unreadable);
}

}  // namespace
