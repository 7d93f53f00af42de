// A position in a data file: the shared JSON reader, with the data files' own kinds of value
// (vectors, colours, enumerations by name). A failed read throws base::JsonError naming the
// record's path ("characterDatabase[0].database[1].Data[0] (id "05").SkinShop[2]"); the
// loader adds the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_reader.h"
#include "client/frame/enum_names.h"
#include "engine/math.h"

namespace content {

class Node : public base::JsonNode {
public:
    // Implicit, so that the navigation of base::JsonNode hands back content nodes.
    Node(base::JsonNode node) : base::JsonNode(std::move(node)) {}

    Node operator[](std::string_view key) const { return base::JsonNode::operator[](key); }
    std::optional<Node> Find(std::string_view key) const;
    std::vector<Node> Items() const;
    std::vector<Node> Items(std::string_view key) const;

    engine::Vec2 Vec2() const;
    engine::Vec3 Vec3() const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with channels from 0 to 1.
    engine::Color Color() const;

    // An enumeration by its name or its number.
    template <class E>
    E Enum() const {
        if (Json().is_string()) {
            if (auto value = EnumFromName<E>(Json().get<std::string>())) return *value;
            Fail("unknown value \"" + Json().get<std::string>() + "\"");
        }
        if (Json().is_number_integer()) {
            if (auto value = EnumFromInt<E>(Int())) return *value;
            Fail("unknown value " + Json().dump());
        }
        Fail("expected a name or a number");
    }
    template <class E>
    E Enum(std::string_view key, E fallback) const {
        auto member = Find(key);
        return member ? member->template Enum<E>() : fallback;
    }

private:
    std::vector<float> Floats(std::size_t count, const char* what) const;
};

}  // namespace content
