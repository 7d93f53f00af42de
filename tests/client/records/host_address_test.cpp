/*
 * Checks how a typed "host:port" text becomes a Host, and how such a Host takes over the game's
 * server list. Parsing either yields both parts or a refusal that carries a reason; the override
 * then reduces the list to one entry with one address.
 */
#include <gtest/gtest.h>

#include "client/records/host_address.h"

namespace {

TEST(HostAddress, HostAndPortAreReadWholeOrRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* host;  // null: refused
        int port;
    };
    // The ports sit on both sides of each limit: 1 and 65535 pass, 0 and 65536 are refused.
    // Trailing letters, a sign or a space spoil the port as well.
    const Case cases[] = {
        {"127.0.0.1:7777", "127.0.0.1", 7777},
        {"play.example.org:1", "play.example.org", 1},
        {"localhost:65535", "localhost", 65535},
        {"localhost", nullptr, 0},
        {":7777", nullptr, 0},
        {"localhost:", nullptr, 0},
        {"localhost:0", nullptr, 0},
        {"localhost:65536", nullptr, 0},
        {"localhost:77x", nullptr, 0},
        {"localhost:-1", nullptr, 0},
        {"localhost: 80", nullptr, 0},
        {"bad host:80", nullptr, 0},
        {"a;rm -rf:80", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto host = ParseHostAndPort(c.text);
        if (!c.host) {
            ASSERT_FALSE(host);
            EXPECT_FALSE(host.Reason().empty());
            // A refused result holds no host, so the checks below must not read it.
            continue;
        }
        ASSERT_TRUE(host) << host.Reason();
        EXPECT_EQ(host->ipToConnect, c.host);
        EXPECT_EQ(host->port, c.port);
    }
}

TEST(HostAddress, AnOverriddenGameServerIsTheOnlyEntryOfTheServerChoice) {
    ConfiguracaoKavo game;
    game.hostConfig = {HostConfig{"Europe", "flags/eu", {{"10.0.0.1", 7777}, {"10.0.0.2", 7777}}},
                       HostConfig{"Asia", "flags/as", {{"10.0.1.1", 7777}}}};
    OverrideGameServer(game, Host{"127.0.0.1", 40000});
    ASSERT_EQ(game.hostConfig.size(), 1u);
    const HostConfig& entry = game.hostConfig[0];
    // The description is built from the new address, while the icon is kept from the first of the
    // old entries.
    EXPECT_EQ(entry.Description(), "127.0.0.1:40000");
    EXPECT_EQ(entry.Icon(), "flags/eu");
    ASSERT_EQ(entry.hostList.size(), 1u);
    EXPECT_EQ(entry.hostList[0].ipToConnect, "127.0.0.1");
    EXPECT_EQ(entry.hostList[0].port, 40000);
}

}  // namespace
