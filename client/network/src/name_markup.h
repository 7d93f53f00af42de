// Player names in the match's lines, drawn as every name on screen is (SocialManager.UserName).
#pragma once

#include <string>
#include <string_view>

#include "protocol/names.h"

// The coloured name, with its team ("NT" for none) and tag parts; the bare name without a hub.
// What the players typed (names, tags, messages) shows as letters, never as markup.
std::string NameMarkup(std::string_view name, std::string_view tag, int colorId,
                       std::string_view team = protocol::kNoTeam);
// "name: message", as chat lines read.
std::string ChatLine(std::string_view name, std::string_view tag, int colorId,
                     std::string_view message);
