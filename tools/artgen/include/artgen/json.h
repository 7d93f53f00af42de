// Reading the JSON description files and the small value types they hold.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "artgen/paint.h"
#include "artgen/result.h"

namespace artgen {

using Json = nlohmann::json;

// Parses a whole file; the error names the file and what went wrong.
Result<Json> LoadJsonFile(const std::filesystem::path& path);

// Writes pretty-printed JSON, creating the parent folders.
void WriteJsonFile(const std::filesystem::path& path, const Json& value);

// Thrown by the readers below while a description is being turned into records; caught at the file
// boundary and turned into an Error, so a broken description never crashes the tool.
struct DescriptionError {
    std::string message;
};

// Runs a reader of one description and turns a DescriptionError or a JSON error it throws into an
// Error that names the description.
template <typename Read>
auto ReadDescription(const char* what, Read read) -> Result<decltype(read())> {
    try {
        return read();
    } catch (const DescriptionError& error) {
        return Error{std::string(what) + ": " + error.message};
    } catch (const Json::exception& error) {
        return Error{std::string(what) + ": " + error.what()};
    }
}

// "#RRGGBB" or "#RRGGBBAA", or a palette colour name.
Color ReadColor(const Json& value, const Palette& palette);
Vec2 ReadVec2(const Json& value);
// A list of [x, y] points.
std::vector<Vec2> ReadPoints(const Json& value);
float ReadFloat(const Json& object, const char* key, float fallback);
const Json& Require(const Json& object, const char* key);

}  // namespace artgen
