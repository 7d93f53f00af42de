/*
 * Turns what the shared reader returns into content nodes, so that navigation can go on with the
 * data files' own value types, and reads vectors and number-list colours through one
 * length-checked list of floats.
 */
#include "json_node.h"

#include "base/hex_color.h"

namespace content {

std::optional<Node> Node::Find(std::string_view key) const {
    auto member = base::JsonNode::Find(key);
    if (!member) return std::nullopt;
    return Node(std::move(*member));
}

std::vector<Node> Node::Items() const {
    std::vector<base::JsonNode> items = base::JsonNode::Items();
    // Node's implicit constructor converts each element, and the move iterators let the base nodes
    // be moved instead of copied.
    return {std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())};
}

std::vector<Node> Node::Items(std::string_view key) const {
    auto member = Find(key);
    // A missing member reads as an empty list, so callers need no test of their own for optional
    // lists.
    return member ? member->Items() : std::vector<Node>{};
}

std::vector<float> Node::Floats(std::size_t count, const char* what) const {
    // Fail throws, so the callers may index the result up to count - 1 without testing its size.
    if (!Json().is_array() || Json().size() != count) Fail(std::string("expected ") + what);
    std::vector<float> values;
    for (const Node& item : Items()) {
        values.push_back(item.Float());
    }
    return values;
}

engine::Vec2 Node::Vec2() const {
    const auto xy = Floats(2, "[x, y]");
    return {xy[0], xy[1]};
}

engine::Vec3 Node::Vec3() const {
    const auto xyz = Floats(3, "[x, y, z]");
    return {xyz[0], xyz[1], xyz[2]};
}

engine::Color Node::Color() const {
    if (Json().is_string()) {
        if (auto rgba = base::ParseHexColor(Json().get<std::string>())) {
            return {(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
        }
        Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    const auto rgba = Floats(4, "a colour");
    for (float channel : rgba) {
        if (channel < 0 || channel > 1) Fail("colour channels lie between 0 and 1");
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace content
