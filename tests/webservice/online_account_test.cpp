// The online account: the id the game draws is checked by POST /account, names the player in
// every other request, and never reaches the database or the ranking in clear.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "service_fixture.h"

namespace {

const std::string kAccount = "00112233445566778899aabbccddeeff";
const std::string kOtherAccount = "ffeeddccbbaa99887766554433221100";

using OnlineAccountTest = ServiceTest;

TEST_F(OnlineAccountTest, AuthenticationChecksTheIdsFormAndTheGame) {
    struct Case {
        const char* name;
        Fields fields;
        int status;
        int type;  // of the PHPData answer, when the status is 200
    };
    const Case cases[] = {
        {"128 bits", {{"accountId", kAccount}, {"gameId", "1"}}, 200, 2},
        {"256 bits", {{"accountId", kAccount + kOtherAccount}, {"gameId", "1"}}, 200, 2},
        {"one digit short", {{"accountId", kAccount.substr(1)}, {"gameId", "1"}}, 400, 0},
        {"one digit long",
         {{"accountId", kAccount + kOtherAccount + "0"}, {"gameId", "1"}},
         400,
         0},
        {"upper case",
         {{"accountId", "00112233445566778899AABBCCDDEEFF"}, {"gameId", "1"}},
         400,
         0},
        {"not hex", {{"accountId", "00112233445566778899aabbccddeefg"}, {"gameId", "1"}}, 400, 0},
        {"missing", {{"gameId", "1"}}, 400, 0},
        {"no game", {{"accountId", kAccount}}, 400, 0},
        {"unknown game", {{"accountId", kAccount}, {"gameId", "77"}}, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = Post("/account", c.fields);
        ASSERT_EQ(answer.status, c.status) << answer.body;
        if (c.status == 200) {
            const auto message = Json(answer.body);
            EXPECT_EQ(message["type"], c.type);
            if (c.type == 1) {
                EXPECT_EQ(message["code"], 3);
            }
        } else {
            EXPECT_FALSE(answer.body.empty());
        }
    }
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(OnlineAccountTest, TheAccountIdNamesThePlayerButIsNeverStoredOrShown) {
    ASSERT_EQ(Json(Register(kAccount, "Kaio"))["type"], 2);
    ASSERT_EQ(Json(Register(kOtherAccount, "Vee"))["type"], 2);
    const auto profile = Json(Post("/signin", {{"userId", kAccount}, {"gameId", "1"}}).body);
    EXPECT_EQ(profile["userName"], "Kaio");
    ASSERT_EQ(
        Post("/score", {{"score", "9"}, {"userId", kAccount}, {"uniqueId", "00"}, {"gameId", "1"}})
            .body,
        "ok");

    const auto ranking =
        Post("/ranking",
             {{"ref", "get"}, {"uniqueId", "00"}, {"rankType", "daily"}, {"gameId", "1"}})
            .body;
    EXPECT_EQ(ranking.find(kAccount), std::string::npos) << ranking;
    const auto rows = Json(ranking);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["UserId"], std::to_string(profile["userP"].get<int>()))
        << "the ranking shows the public profile number";

    // The store keeps a digest: the same id finds the player after a restart, yet neither
    // the database nor its journal holds the id, while they do hold the nickname.
    Start(web_test::TestConfig());
    EXPECT_EQ(Json(Post("/signin", {{"userId", kAccount}, {"gameId", "1"}}).body)["userName"],
              "Kaio");
    std::string stored;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::filesystem::path file = service_->Database().string() + suffix;
        if (std::filesystem::exists(file)) stored += FileText(file);
    }
    EXPECT_NE(stored.find("Kaio"), std::string::npos);
    EXPECT_EQ(stored.find(kAccount), std::string::npos);
    EXPECT_EQ(stored.find(kOtherAccount), std::string::npos);
}

}  // namespace
