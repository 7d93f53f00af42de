// The compiled customization that announces a fighter: nested lists as JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/records/race_enums.h"

struct CustomNetworkData {
    std::string customizeData;
    std::string techniqueData;
    std::string customItemData;  // empty text when no consumable outfit item is carried
    std::string transformationData;
    Race raceType = Race::None;
    Transformation transformationType = Transformation::None;

    // {"CustomizeData","TransformationData","TechniqueData","CustomItemData","Race",
    //  "Transformation"}, in this order, enumerations as numbers.
    std::string ToJson() const;
    // None when the text is not such an object.
    static std::optional<CustomNetworkData> FromJson(std::string_view text);
};
