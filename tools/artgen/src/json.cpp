/*
 * Reads checked values out of parsed JSON and writes JSON to disk. Shape errors are thrown as
 * DescriptionError with the key or the offending value in the text, so callers can nest the
 * readers without testing results. ReadFloat is the one reader here that tolerates a missing key.
 */
#include "artgen/json.h"

#include <fstream>

#include "base/hex_color.h"
#include "base/utf8.h"

namespace artgen {

void WriteJsonFile(const std::filesystem::path& path, const Json& value) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << value.dump(1) << '\n';
}

std::string Excerpt(const Json& value) {
    return std::string(base::TruncateToBytes(value.dump(), 80));
}

// The result refers into the given object, so that object must outlive it.
const Json& Require(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
        throw DescriptionError{std::string("missing \"") + key + "\" in " + Excerpt(object)};
    }
    return object.at(key);
}

// The fallback covers an absent key only; a key that is present with a non-number still throws.
float ReadFloat(const Json& object, const char* key, float fallback) {
    if (!object.is_object() || !object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    if (!value.is_number()) {
        throw DescriptionError{std::string("\"") + key + "\" must be a number"};
    }
    return value.get<float>();
}

Vec2 ReadVec2(const Json& value) {
    // The size test comes before the indexing, which must not run past the array.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw DescriptionError{"expected [x, y], got " + value.dump()};
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

std::vector<Vec2> ReadPoints(const Json& value) {
    std::vector<Vec2> points;
    for (const Json& point : value) {
        points.push_back(ReadVec2(point));
    }
    return points;
}

Color ReadColor(const Json& value, const Palette& palette) {
    if (!value.is_string()) {
        throw DescriptionError{"a colour must be a text, got " + value.dump()};
    }
    const std::string text = value.get<std::string>();
    // Text without a leading '#' is looked up as a palette name and is not tried as hex.
    if (text.empty() || text[0] != '#') {
        if (const Color* named = palette.Find(text)) {
            return *named;
        }
        throw DescriptionError{"unknown colour \"" + text + "\""};
    }
    const auto rgba = base::ParseHexColor(text);
    if (!rgba) {
        throw DescriptionError{"colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA"};
    }
    return {(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
}

}  // namespace artgen
