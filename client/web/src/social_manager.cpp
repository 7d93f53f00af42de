/*
 * Holds the player's account data and builds the rich-text markup that displays a player's name.
 * The two register methods fill the stored data; UserName works from its arguments and the color
 * table in others.
 */
#include "client/web/social_manager.h"

#include "client/records/others.h"
#include "engine/rich_text.h"

namespace {

std::string Colored(std::string_view color, std::string_view text) {
    std::string markup = "<color=";
    markup += color;
    markup += '>';
    markup += text;
    markup += "</color>";
    return markup;
}

std::string Bracketed(std::string_view text) {
    std::string bracketed = "[";
    bracketed += text;
    bracketed += ']';
    return bracketed;
}

}  // namespace

void SocialManager::Register(GlobalUserInfo info, std::string userId) {
    _info = std::move(info);
    _userId = std::move(userId);
}

void SocialManager::RegisterWithoutLogin(std::string_view nickname) {
    // Replaces earlier account data with a record built from the nickname alone.
    _info.emplace(nickname);
}

std::string SocialManager::UserName(std::string_view playerName, std::string_view tag, int colorId,
                                    NameShadow shadow, std::string_view team) const {
    const bool black = shadow == NameShadow::Shadow;
    std::string markup;
    // NT adds no team part. For team T1, tag AB and no shadow the result is [T1] in #BFFF00, [AB]
    // in white, then the name; teams other than T1 are red.
    if (team != "NT") {
        markup += Colored(black ? "black" : team == "T1" ? "#BFFF00" : "red", Bracketed(team));
    }
    // The name and tag are the players' own: shown as typed, never read as markup.
    if (!tag.empty()) {
        markup += Colored(black ? "black" : "white", Bracketed(engine::EscapeRichText(tag)));
    }
    std::string nameColor = "#FFFFFF";
    if (black) {
        nameColor = "black";
    } else if (others && !others->GetColorHex(colorId).empty()) {
        nameColor = others->GetColorHex(colorId);
    }
    markup += Colored(nameColor, engine::EscapeRichText(playerName));
    return markup;
}
