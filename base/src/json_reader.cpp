/*
 * Parses JSON and walks it through nodes that each hold a pointer into the document, the path that
 * led there and the key matching rule. Lookups go through Member, and Child hands the matching
 * rule down while the path grows with each step. The typed reads check the type before converting,
 * and a mismatch ends in Fail, which throws with the node's path. ParseJson and ReadJsonFile
 * report failures as a Result instead.
 */
#include "base/json_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace base {
namespace {

using nlohmann::json;

// At an unnamed root the path is empty, and the problem then stands without a leading colon.
std::string Describe(const std::string& path, const std::string& problem) {
    return path.empty() ? problem : path + ": " + problem;
}

bool SameKey(std::string_view a, std::string_view b, KeyMatch match) {
    if (match == KeyMatch::Exact) return a == b;
    return std::ranges::equal(a, b, [](char x, char y) {
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // past 0x7F.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The label that makes an element findable by a person: its id or name.
std::string ElementLabel(const json& element) {
    // An id that is neither text nor a whole number is passed over for the next key: {"id": null,
    // "name": "Bo"} gives (name "Bo").
    if (!element.is_object()) return {};
    for (const char* key : {"id", "Id", "name", "Name"}) {
        const auto it = element.find(key);
        if (it == element.end()) continue;
        if (it->is_string()) {
            return std::string(" (") + key + " \"" + it->get<std::string>() + "\")";
        }
        if (it->is_number_integer()) return std::string(" (") + key + " " + it->dump() + ")";
    }
    return {};
}

}  // namespace

// The base is initialised before the members, so Describe reads both strings before they are moved
// from.
JsonError::JsonError(std::string path, std::string problem)
    : std::runtime_error(Describe(path, problem)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

JsonNode::JsonNode(const json& json, std::string path, KeyMatch match)
    : json_(&json), path_(std::move(path)), match_(match) {}

JsonNode JsonNode::Child(const json& json, std::string path) const {
    return JsonNode(json, std::move(path), match_);
}

void JsonNode::Fail(const std::string& problem) const {
    throw JsonError(path_, problem);
}

void JsonNode::FailRange(const std::string& minimum, const std::string& maximum) const {
    Fail("number out of range (" + minimum + " to " + maximum + ")");
}

void JsonNode::Expect(bool condition, const char* what) const {
    if (!condition) Fail(std::string("expected ") + what);
}

// Returns a pointer into the document, or null when the key is absent or this value is not an
// object. With AnyCase the first match in the object's iteration order wins.
const json* JsonNode::Member(std::string_view key) const {
    if (!json_->is_object()) return nullptr;
    if (match_ == KeyMatch::Exact) {
        const auto it = json_->find(key);
        return it == json_->end() ? nullptr : &*it;
    }
    for (const auto& [name, value] : json_->items()) {
        if (SameKey(name, key, match_)) return &value;
    }
    return nullptr;
}

bool JsonNode::Has(std::string_view key) const {
    return Member(key) != nullptr;
}

JsonNode JsonNode::operator[](std::string_view key) const {
    // Member returns null for a non-object too, so this check comes first to report the wrong type
    // rather than a missing member.
    Expect(json_->is_object(), "an object");
    const json* member = Member(key);
    if (!member) Fail("missing member \"" + std::string(key) + "\"");
    return Child(*member, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

// A value that is not an object counts as lacking the key, so this returns nothing where
// operator[] would throw. A member holding null is still found.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

std::vector<JsonNode> JsonNode::Items() const {
    Expect(json_->is_array(), "an array");
    std::vector<JsonNode> items;
    items.reserve(json_->size());
    for (std::size_t i = 0; i < json_->size(); ++i) {
        const json& element = (*json_)[i];
        // An element {"id": 5} at index 2 of "mapList" gets the path "mapList[2] (id 5)", which
        // its own members then extend.
        items.push_back(
            Child(element, path_ + "[" + std::to_string(i) + "]" + ElementLabel(element)));
    }
    return items;
}

std::vector<JsonNode> JsonNode::Items(std::string_view key) const {
    const auto member = Find(key);
    return member ? member->Items() : std::vector<JsonNode>{};
}

// The default bounds are those of int, so 3000000000 is out of range; 2.0 is refused earlier
// because it is stored as a floating-point number.
int JsonNode::Int() const {
    return Whole<int>();
}

double JsonNode::Double() const {
    Expect(json_->is_number(), "a number");
    const double value = json_->get<double>();
    // A json value built in memory can hold an infinity or NaN, even though parsed text cannot.
    if (!std::isfinite(value)) Fail("number out of range");
    return value;
}

float JsonNode::Float() const {
    const double value = Double();
    // The range is checked while the value is still a double, since converting one beyond float's
    // range is undefined; 1e39 fails here.
    if (std::fabs(value) > std::numeric_limits<float>::max()) Fail("number out of range");
    return static_cast<float>(value);
}

bool JsonNode::Bool() const {
    Expect(json_->is_boolean(), "true or false");
    return json_->get<bool>();
}

std::string JsonNode::String() const {
    Expect(json_->is_string(), "a text");
    return json_->get<std::string>();
}

// One bad element throws and discards the whole list; the error names that element, as in
// "sizes[2]: expected a whole number".
std::vector<int> JsonNode::IntList() const {
    std::vector<int> list;
    for (const JsonNode& item : Items()) {
        list.push_back(item.Int());
    }
    return list;
}

std::vector<float> JsonNode::FloatList() const {
    std::vector<float> list;
    for (const JsonNode& item : Items()) {
        list.push_back(item.Float());
    }
    return list;
}

std::vector<std::string> JsonNode::StringList() const {
    std::vector<std::string> list;
    for (const JsonNode& item : Items()) {
        list.push_back(item.String());
    }
    return list;
}

// Only an absent key gives the fallback; a member that is null or has the wrong type throws from
// the nested read.
int JsonNode::Int(std::string_view key, int fallback) const {
    const auto member = Find(key);
    return member ? member->Int() : fallback;
}

float JsonNode::Float(std::string_view key, float fallback) const {
    const auto member = Find(key);
    return member ? member->Float() : fallback;
}

bool JsonNode::Bool(std::string_view key, bool fallback) const {
    const auto member = Find(key);
    return member ? member->Bool() : fallback;
}

std::string JsonNode::String(std::string_view key, std::string_view fallback) const {
    const auto member = Find(key);
    return member ? member->String() : std::string(fallback);
}

Result<json> ParseJson(std::string_view text) {
    try {
        return json::parse(text);
    } catch (const json::exception& error) {
        // Not only syntax: a number too large for a double is refused as out of range.
        return Error{std::string("not valid JSON (") + error.what() + ")"};
    }
}

Result<json> ReadJsonFile(const std::filesystem::path& path) {
    std::error_code error;
    // Opening a folder as a stream can succeed on Linux, so folders are refused first. The
    // error_code overload does not throw, and a missing path goes on to fail at the open.
    if (std::filesystem::is_directory(path, error)) {
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read " + path.string()};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Error{"cannot read " + path.string()};
    auto parsed = ParseJson(text);
    if (!parsed) return Error{path.string() + ": " + parsed.Reason()};
    return parsed;
}

}  // namespace base
