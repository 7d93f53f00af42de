/*
 * Checks the two jobs of SocialManager: building the coloured markup for a player's name, and
 * holding the signed-in profile and account id. The fixture gives it a palette of three colours
 * through a pointer to its own member. The markup tests compare exact strings first, then parse
 * the result to see what a player would read.
 */
#include "client/web/social_manager.h"

#include <gtest/gtest.h>

#include "client/records/others.h"
#include "engine/rich_text.h"
#include "engine/world.h"

namespace {

class SocialManagerTest : public ::testing::Test {
protected:
    SocialManagerTest() : social_(world_.CreateObject("Hub").AddComponent<SocialManager>()) {
        // A colour id is an index into this list: 0 is white, 1 lime and 2 gold.
        others_.colorProps = {{"white", {1, 1, 1, 1}, "#FFFFFF"},
                              {"lime", {0.75f, 1, 0, 1}, "#BFFF00"},
                              {"gold", {1, 0.82f, 0.25f, 1}, "#FFD23F"}};
        social_.others = &others_;
    }

    engine::World world_;
    Others others_;
    SocialManager& social_;
};

TEST_F(SocialManagerTest, TheNameMarkupHasATeamATagAndTheColouredName) {
    struct Case {
        const char* tag;
        int colorId;
        NameShadow shadow;
        const char* team;
        const char* expected;
    };
    // Team "NT" adds no prefix, but an empty team does, as a red "[]". Team T1 shows in lime and
    // T2 in red. Id 9 lies past the three colours and falls back to #FFFFFF. A shadow turns every
    // part black, whatever the colour id, because it is drawn as a dark copy of the text.
    const Case cases[] = {
        {"", 2, NameShadow::None, "NT", "<color=#FFD23F>Kaio</color>"},
        {"", 1, NameShadow::None, "T1", "<color=#BFFF00>[T1]</color><color=#BFFF00>Kaio</color>"},
        {"", 0, NameShadow::None, "T2", "<color=red>[T2]</color><color=#FFFFFF>Kaio</color>"},
        {"", 0, NameShadow::None, "", "<color=red>[]</color><color=#FFFFFF>Kaio</color>"},
        {"X", 2, NameShadow::None, "NT", "<color=white>[X]</color><color=#FFD23F>Kaio</color>"},
        {"SKY", 9, NameShadow::None, "NT", "<color=white>[SKY]</color><color=#FFFFFF>Kaio</color>"},
        {"SKY", 2, NameShadow::Shadow, "T1",
         "<color=black>[T1]</color><color=black>[SKY]</color><color=black>Kaio</color>"},
        {"", 2, NameShadow::Shadow, "NT", "<color=black>Kaio</color>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(social_.UserName("Kaio", c.tag, c.colorId, c.shadow, c.team), c.expected)
            << "tag \"" << c.tag << "\", colour " << c.colorId << ", team \"" << c.team << "\"";
    }
}

// A player's name or tag is shown as typed: it can neither colour itself nor close the game's
// colours around it.
TEST_F(SocialManagerTest, MarkupInANameOrTagShowsAsLetters) {
    // The tag's white and the name's colour, as the markup of a plain name draws them.
    const auto colours =
        engine::ParseRichText(social_.UserName("N", "T", 2, NameShadow::None, "NT"));
    ASSERT_EQ(colours.size(), 2u);
    const std::optional<engine::Color> white = colours[0].color;
    const std::optional<engine::Color> gold = colours[1].color;
    struct Case {
        const char* name;
        const char* tag;
    };
    // Unescaped, the second name would close its gold after "Kaio" and show "Admin" in lime. Each
    // row must instead parse to the typed characters in one colour per part.
    const Case cases[] = {
        {"<color=#FF0000>Kaio", ""},
        {"Kaio</color><color=lime>Admin", ""},
        {"Kaio", "</color>"},
        {"<lt>", "<color=red>X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::TextRun> expected;
        // An empty tag yields no run at all, so the name is then the only one expected.
        if (*c.tag) expected.push_back({"[" + std::string(c.tag) + "]", white});
        expected.push_back({c.name, gold});
        EXPECT_EQ(engine::ParseRichText(social_.UserName(c.name, c.tag, 2, NameShadow::None, "NT")),
                  expected);
    }
}

TEST_F(SocialManagerTest, AnOfflineSignInKeepsTheAccountIdAsItWas) {
    EXPECT_EQ(social_.Info(), nullptr);
    EXPECT_EQ(social_.Name(), "");
    social_.RegisterWithoutLogin("Ana");
    EXPECT_EQ(social_.Name(), "Ana");
    EXPECT_FALSE(social_.UserId().has_value());

    GlobalUserInfo profile;
    profile.userName.Set("Kaio");
    profile.userP = 12;
    social_.Register(profile, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(social_.Name(), "Kaio");
    EXPECT_EQ(social_.Info()->userP, 12);
    // The offline sign-in replaces the whole profile, so userP falls from 12 to 0, but the account
    // id from the earlier sign-in must survive.
    social_.RegisterWithoutLogin("Ana");
    EXPECT_EQ(social_.Name(), "Ana");
    EXPECT_EQ(social_.Info()->userP, 0) << "a profile from the nickname alone";
    EXPECT_EQ(social_.UserId().value_or(""), "00112233445566778899aabbccddeeff");
}

}  // namespace
