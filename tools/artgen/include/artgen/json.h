// Reading the JSON description files and the small value types they hold.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "artgen/paint.h"
#include "base/json_reader.h"
#include "base/result.h"

namespace artgen {

using Json = nlohmann::json;

// Writes pretty-printed JSON, creating the parent folders.
void WriteJsonFile(const std::filesystem::path& path, const Json& value);

// Thrown by the readers below while a description is being turned into records; caught at the file
// boundary and turned into an Error, so a broken description never crashes the tool.
struct DescriptionError : base::JsonError {
    explicit DescriptionError(std::string problem) : base::JsonError({}, std::move(problem)) {}
};

// Runs a reader of one description; what it throws becomes an Error that names the description.
template <typename Read>
auto ReadDescription(const char* what, Read read) -> base::Result<decltype(read())> {
    auto result = base::ReadJson(read);
    if (!result.Ok()) {
        return base::Error{std::string(what) + ": " + result.Reason()};
    }
    return result;
}

// The start of a value's JSON, to show which entry an error is about.
std::string Excerpt(const Json& value);

// "#RRGGBB" or "#RRGGBBAA", or a palette colour name.
Color ReadColor(const Json& value, const Palette& palette);
Vec2 ReadVec2(const Json& value);
// A list of [x, y] points.
std::vector<Vec2> ReadPoints(const Json& value);
float ReadFloat(const Json& object, const char* key, float fallback);
const Json& Require(const Json& object, const char* key);

}  // namespace artgen
