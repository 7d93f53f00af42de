// The player announcement: the compiled customization and the profile's level, skin and
// nickname colour, as {"data","characterTransformation","characterSkin","nicknameColor"}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct UserNetworkData {
    UserNetworkData() = default;
    UserNetworkData(std::string data, int characterTransformation, int characterSkin,
                    int nicknameColor)
        : data(std::move(data)),
          characterTransformation(characterTransformation),
          characterSkin(characterSkin),
          nicknameColor(nicknameColor) {}

    std::string ToJson() const;
    // None when the text is not such an object.
    static std::optional<UserNetworkData> FromJson(std::string_view text);

    std::string data;
    int characterTransformation = 0;
    int characterSkin = 0;
    int nicknameColor = 0;
};
