// A position in a data file: typed reads that fail with the file and the record's path
// ("characters.json: characterDatabase[0].database[1].Data[0] (id "05").SkinShop[2]").
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/frame/enum_names.h"
#include "engine/math.h"

namespace content {

// A file that cannot be read as the data it should hold; loading that file stops.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string record, const std::string& message)
        : std::runtime_error(message), file(std::move(file)), record(std::move(record)) {}

    std::string file;
    std::string record;
};

class Node {
public:
    Node(const nlohmann::json& json, const std::string& file, std::string path)
        : json_(&json), file_(&file), path_(std::move(path)) {}

    const std::string& File() const { return *file_; }
    const std::string& Path() const { return path_; }
    const nlohmann::json& Json() const { return *json_; }

    bool Has(std::string_view key) const;
    // A required member.
    Node operator[](std::string_view key) const;
    std::optional<Node> Find(std::string_view key) const;
    // The elements of an array (required), each path naming its id or name when it has one.
    std::vector<Node> Items() const;
    // The elements of an optional array member; none when absent.
    std::vector<Node> Items(std::string_view key) const;

    int Int() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    engine::Vec2 Vec2() const;
    engine::Vec3 Vec3() const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with channels from 0 to 1.
    engine::Color Color() const;
    std::vector<int> IntList() const;
    std::vector<float> FloatList() const;
    std::vector<std::string> StringList() const;

    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string_view fallback) const;

    // An enumeration by its name or its number.
    template <class E>
    E Enum() const {
        if (json_->is_string()) {
            if (auto value = EnumFromName<E>(json_->get<std::string>())) return *value;
            Fail("unknown value \"" + json_->get<std::string>() + "\"");
        }
        if (json_->is_number_integer()) {
            if (auto value = EnumFromInt<E>(json_->get<int>())) return *value;
            Fail("unknown value " + std::to_string(json_->get<int>()));
        }
        Fail("expected a name or a number");
    }
    template <class E>
    E Enum(std::string_view key, E fallback) const {
        auto member = Find(key);
        return member ? member->template Enum<E>() : fallback;
    }

    [[noreturn]] void Fail(const std::string& message) const;

private:
    void Expect(bool condition, const char* what) const;

    const nlohmann::json* json_;
    const std::string* file_;
    std::string path_;
};

}  // namespace content
