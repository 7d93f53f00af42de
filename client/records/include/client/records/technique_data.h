// A fighter's technique by catalogue position and colour index, as skins, the saved
// customization and the player announcement carry it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct TechniqueData {
    int techniqueId = 0;
    int techniqueColor = 0;

    friend bool operator==(const TechniqueData&, const TechniqueData&) = default;
};

// {"techniqueId": n, "techniqueColor": n}: written in this order, read in any.
void to_json(nlohmann::ordered_json& json, const TechniqueData& data);
void from_json(const nlohmann::json& json, TechniqueData& data);

// The JSON array text of a technique list ("[]" when empty).
std::string TechniqueListJson(const std::vector<TechniqueData>& list);
