/*
 * Checks that web addresses can be pointed at another host and port with the rest of each address
 * left as it was. One test covers the rewriting of a single text, the other its use on the game's
 * whole set of addresses.
 */
#include "client/records/web_host_override.h"

#include <gtest/gtest.h>

namespace {

TEST(WebHostOverrideTest, AnAddressKeepsItsSchemePathAndQueryOnTheNewHost) {
    const Host host{"10.0.0.5", 9000};
    struct Case {
        const char* address;
        const char* expected;
    };
    // Everything between the scheme and the path, query or fragment is replaced, so "user@" goes
    // along with the old host. Text without a scheme comes back unchanged.
    const Case cases[] = {
        {"http://127.0.0.1:8080/signin", "http://10.0.0.5:9000/signin"},
        {"https://web.example/Others/abandonarCla.php?",
         "https://10.0.0.5:9000/Others/abandonarCla.php?"},
        {"http://127.0.0.1:8080/download?id=", "http://10.0.0.5:9000/download?id="},
        {"http://user@old:1", "http://10.0.0.5:9000"},
        {"http://old.example#top", "http://10.0.0.5:9000#top"},
        {"not an address", "not an address"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithHost(c.address, host), c.expected) << c.address;
    }
}

TEST(WebHostOverrideTest, EveryWebAddressOfTheGameMoves) {
    ConfiguracaoKavo game;
    game.gameURLInfo = "http://a:1/version";
    WebAddresses& web = game.webAddresses;
    // The list is written out by hand: an address field added to WebAddresses is covered only once
    // it is named here too.
    std::string* all[] = {&web.signIn,        &web.registration, &web.dailyReward,  &web.giftCode,
                          &web.rankingList,   &web.rankingScore, &web.downloadInfo, &web.leaveClan,
                          &web.privacyPolicy, &web.account,      &web.downloadPage};
    for (std::string* address : all) {
        *address = "http://a:1/x";
    }
    OverrideWebHost(game, {"b", 2});
    EXPECT_EQ(game.gameURLInfo, "http://b:2/version");
    for (std::string* address : all) {
        EXPECT_EQ(*address, "http://b:2/x");
    }
}

}  // namespace
