/*
 * Writes a player's string and three numbers as one JSON object and reads them back, giving
 * nothing when the text does not fit.
 */
#include "client/records/user_network_data.h"

#include <nlohmann/json.hpp>

std::string UserNetworkData::ToJson() const {
    nlohmann::ordered_json json = {{"data", data},
                                   {"characterTransformation", characterTransformation},
                                   {"characterSkin", characterSkin},
                                   {"nicknameColor", nicknameColor}};
    return json.dump();
}

std::optional<UserNetworkData> UserNetworkData::FromJson(std::string_view text) {
    try {
        auto json = nlohmann::json::parse(text);
        // Arguments go by position, and the three integers are interchangeable to the compiler, so
        // their order must follow the constructor.
        return UserNetworkData(
            json.at("data").get<std::string>(), json.at("characterTransformation").get<int>(),
            json.at("characterSkin").get<int>(), json.at("nicknameColor").get<int>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
