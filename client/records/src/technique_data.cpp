/*
 * Converts technique records to and from JSON; the library finds the two converters by name and
 * argument type, so their signatures must stay.
 */
#include "client/records/technique_data.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::ordered_json& json, const TechniqueData& data) {
    json = {{"techniqueId", data.techniqueId}, {"techniqueColor", data.techniqueColor}};
}

void from_json(const nlohmann::json& json, TechniqueData& data) {
    // Throws when a member is missing or not a number.
    data.techniqueId = json.at("techniqueId").get<int>();
    data.techniqueColor = json.at("techniqueColor").get<int>();
}

std::string TechniqueListJson(const std::vector<TechniqueData>& list) {
    return nlohmann::ordered_json(list).dump();
}
