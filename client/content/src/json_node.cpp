#include "json_node.h"

namespace content {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<engine::Color> ParseHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<Node> Node::Find(std::string_view key) const {
    auto member = base::JsonNode::Find(key);
    if (!member) return std::nullopt;
    return Node(std::move(*member));
}

std::vector<Node> Node::Items() const {
    std::vector<base::JsonNode> items = base::JsonNode::Items();
    return {std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())};
}

std::vector<Node> Node::Items(std::string_view key) const {
    auto member = Find(key);
    return member ? member->Items() : std::vector<Node>{};
}

std::vector<float> Node::Floats(std::size_t count, const char* what) const {
    if (!Json().is_array() || Json().size() != count) Fail(std::string("expected ") + what);
    std::vector<float> values;
    for (const Node& item : Items())
        values.push_back(item.Float());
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
        if (auto color = ParseHex(Json().get<std::string>())) return *color;
        Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    const auto rgba = Floats(4, "a colour");
    for (float channel : rgba) {
        if (channel < 0 || channel > 1) Fail("colour channels lie between 0 and 1");
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace content
