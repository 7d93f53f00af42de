/*
 * Packs four strings and two enum values into one JSON object and unpacks them again. Writer and
 * reader share nothing but the member names, so a name changed on one side makes every read of the
 * other side's text fail.
 */
#include "client/records/custom_network_data.h"

#include <nlohmann/json.hpp>

#include "client/frame/enum_json.h"

std::string CustomNetworkData::ToJson() const {
    // The four data members go in as plain strings, so any JSON inside them is escaped rather than
    // nested.
    nlohmann::ordered_json json = {{"CustomizeData", customizeData},
                                   {"TransformationData", transformationData},
                                   {"TechniqueData", techniqueData},
                                   {"CustomItemData", customItemData},
                                   {"Race", static_cast<int>(raceType)},
                                   {"Transformation", static_cast<int>(transformationType)}};
    return json.dump();
}

std::optional<CustomNetworkData> CustomNetworkData::FromJson(std::string_view text) {
    try {
        auto json = nlohmann::json::parse(text);
        CustomNetworkData record;
        record.customizeData = json.at("CustomizeData").get<std::string>();
        record.transformationData = json.at("TransformationData").get<std::string>();
        record.techniqueData = json.at("TechniqueData").get<std::string>();
        record.customItemData = json.at("CustomItemData").get<std::string>();
        record.raceType = EnumMember<Race>(json, "Race");
        record.transformationType = EnumMember<Transformation>(json, "Transformation");
        return record;
    } catch (const std::exception&) {
        // Malformed text, a missing member and a wrong type all throw and end here, so no
        // half-filled record gets out.
        return std::nullopt;
    }
}
