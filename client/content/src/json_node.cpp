#include "json_node.h"

#include <cmath>
#include <limits>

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

// The label that makes a record findable by a person: its id or name.
std::string RecordLabel(const nlohmann::json& element) {
    if (!element.is_object()) return {};
    for (const char* key : {"id", "Id", "name", "Name"}) {
        auto it = element.find(key);
        if (it == element.end()) continue;
        if (it->is_string())
            return std::string(" (") + key + " \"" + it->get<std::string>() + "\")";
        if (it->is_number_integer())
            return std::string(" (") + key + " " + std::to_string(it->get<long long>()) + ")";
    }
    return {};
}

}  // namespace

void Node::Fail(const std::string& message) const {
    throw ContentError(*file_, path_, message);
}

void Node::Expect(bool condition, const char* what) const {
    if (!condition) Fail(std::string("expected ") + what);
}

bool Node::Has(std::string_view key) const {
    return json_->is_object() && json_->contains(key);
}

Node Node::operator[](std::string_view key) const {
    Expect(json_->is_object(), "an object");
    auto it = json_->find(key);
    if (it == json_->end()) Fail("missing member \"" + std::string(key) + "\"");
    return Node(*it, *file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

std::optional<Node> Node::Find(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

std::vector<Node> Node::Items() const {
    Expect(json_->is_array(), "an array");
    std::vector<Node> items;
    items.reserve(json_->size());
    for (size_t i = 0; i < json_->size(); ++i) {
        const nlohmann::json& element = (*json_)[i];
        items.emplace_back(element, *file_,
                           path_ + "[" + std::to_string(i) + "]" + RecordLabel(element));
    }
    return items;
}

std::vector<Node> Node::Items(std::string_view key) const {
    auto member = Find(key);
    return member ? member->Items() : std::vector<Node>{};
}

int Node::Int() const {
    Expect(json_->is_number_integer(), "a whole number");
    auto value = json_->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail("number out of range");
    return static_cast<int>(value);
}

float Node::Float() const {
    Expect(json_->is_number(), "a number");
    double value = json_->get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail("number out of range");
    return static_cast<float>(value);
}

bool Node::Bool() const {
    Expect(json_->is_boolean(), "true or false");
    return json_->get<bool>();
}

std::string Node::String() const {
    Expect(json_->is_string(), "a text");
    return json_->get<std::string>();
}

engine::Vec2 Node::Vec2() const {
    Expect(json_->is_array() && json_->size() == 2, "[x, y]");
    auto items = Items();
    return {items[0].Float(), items[1].Float()};
}

engine::Vec3 Node::Vec3() const {
    Expect(json_->is_array() && json_->size() == 3, "[x, y, z]");
    auto items = Items();
    return {items[0].Float(), items[1].Float(), items[2].Float()};
}

engine::Color Node::Color() const {
    if (json_->is_string()) {
        if (auto color = ParseHex(json_->get<std::string>())) return *color;
        Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    Expect(json_->is_array() && json_->size() == 4, "a colour");
    auto items = Items();
    engine::Color color{items[0].Float(), items[1].Float(), items[2].Float(), items[3].Float()};
    for (float channel : {color.r, color.g, color.b, color.a}) {
        if (channel < 0 || channel > 1) Fail("colour channels lie between 0 and 1");
    }
    return color;
}

std::vector<int> Node::IntList() const {
    std::vector<int> list;
    for (const Node& item : Items())
        list.push_back(item.Int());
    return list;
}

std::vector<float> Node::FloatList() const {
    std::vector<float> list;
    for (const Node& item : Items())
        list.push_back(item.Float());
    return list;
}

std::vector<std::string> Node::StringList() const {
    std::vector<std::string> list;
    for (const Node& item : Items())
        list.push_back(item.String());
    return list;
}

int Node::Int(std::string_view key, int fallback) const {
    auto member = Find(key);
    return member ? member->Int() : fallback;
}

float Node::Float(std::string_view key, float fallback) const {
    auto member = Find(key);
    return member ? member->Float() : fallback;
}

bool Node::Bool(std::string_view key, bool fallback) const {
    auto member = Find(key);
    return member ? member->Bool() : fallback;
}

std::string Node::String(std::string_view key, std::string_view fallback) const {
    auto member = Find(key);
    return member ? member->String() : std::string(fallback);
}

}  // namespace content
