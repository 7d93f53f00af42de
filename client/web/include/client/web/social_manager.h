// The signed-in player, kept on the hub for the whole run: the profile the web service gave
// (or one made from the offline nickname) and, for an online-account player, the account id.
// It also writes the coloured markup every player name on screen is drawn with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/web/php_records.h"
#include "engine/component.h"

class Others;

enum class NameShadow { None, Shadow };

class SocialManager : public engine::Component {
public:
    // None before the first sign-in.
    const GlobalUserInfo* Info() const { return _info ? &*_info : nullptr; }
    // The nickname as plain text; empty before the first sign-in.
    std::string Name() const { return _info ? _info->userName.Get() : std::string(); }
    // The online account's id; none for an offline player. A secret: never show or log it.
    const std::optional<std::string>& UserId() const { return _userId; }

    void Register(GlobalUserInfo info, std::string userId);
    // A profile from the nickname alone; the account id stays as it was.
    void RegisterWithoutLogin(std::string_view nickname);

    // "[team]" (none for "NT"; green for "T1", red for any other), "[tag]" (none when empty)
    // and the name in the nickname colour of that id; all in black for a drop shadow. Markup in
    // the name or tag shows as letters.
    std::string UserName(std::string_view playerName, std::string_view tag, int colorId,
                         NameShadow shadow, std::string_view team) const;

    // The nickname colours; without it names are white.
    const Others* others = nullptr;

private:
    std::optional<GlobalUserInfo> _info;
    std::optional<std::string> _userId;
};
