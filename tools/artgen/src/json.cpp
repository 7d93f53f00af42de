#include "artgen/json.h"

#include <fstream>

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

const Json& Require(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
        throw DescriptionError{std::string("missing \"") + key + "\" in " + Excerpt(object)};
    }
    return object.at(key);
}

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

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Color ReadColor(const Json& value, const Palette& palette) {
    if (!value.is_string()) {
        throw DescriptionError{"a colour must be a text, got " + value.dump()};
    }
    const std::string text = value.get<std::string>();
    if (text.empty() || text[0] != '#') {
        if (const Color* named = palette.Find(text)) {
            return *named;
        }
        throw DescriptionError{"unknown colour \"" + text + "\""};
    }
    if (text.size() != 7 && text.size() != 9) {
        throw DescriptionError{"colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA"};
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            throw DescriptionError{"colour \"" + text + "\" has a bad digit"};
        }
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace artgen
