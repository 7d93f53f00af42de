// Reading JSON documents (data files, settings, answers) with errors that say where the fault
// is: "mapList[2] (id 5).playerQuantity: expected a whole number". A reader walks a document
// with JsonNode, whose reads throw JsonError; ReadJson runs such a reader and hands back the
// first error as a Result, so a broken document never escapes as an exception.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace base {

// A value that is not what the reader expects; what() is "PATH: PROBLEM".
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string problem);

    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
};

// How member names are matched. AnyCase is for answers of services that do not keep to one
// spelling ("userP", "UserP").
enum class KeyMatch { Exact, AnyCase };

// A position in a document. Copies are cheap enough for reading files; the document must
// outlive every node of it.
class JsonNode {
public:
    // `path` names the root in errors; empty, paths start with the first member's name.
    explicit JsonNode(const nlohmann::json& json, std::string path = {},
                      KeyMatch match = KeyMatch::Exact);

    const nlohmann::json& Json() const { return *json_; }
    const std::string& Path() const { return path_; }

    bool Has(std::string_view key) const;
    // A required member; missing, it fails at this node ("missing member \"key\"").
    JsonNode operator[](std::string_view key) const;
    std::optional<JsonNode> Find(std::string_view key) const;
    // The elements of a required array; each path names the element's id or name when it has
    // one ("characters[3] (id \"05\")").
    std::vector<JsonNode> Items() const;
    // The elements of an optional array member; none when it is absent.
    std::vector<JsonNode> Items(std::string_view key) const;

    // A whole number that fits in 32 bits.
    int Int() const;
    // A whole number from `minimum` to `maximum`; the error names the range.
    template <std::integral T>
    T Whole(T minimum = std::numeric_limits<T>::min(),
            T maximum = std::numeric_limits<T>::max()) const;
    // Any finite number.
    double Double() const;
    // A number within float's range.
    float Float() const;
    bool Bool() const;
    std::string String() const;
    std::vector<int> IntList() const;
    std::vector<float> FloatList() const;
    std::vector<std::string> StringList() const;

    // Optional members: the fallback when absent, an error when present but wrong.
    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string_view fallback) const;

    // Fails at this node, for faults only the reader can see ("used twice").
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    void Expect(bool condition, const char* what) const;
    const nlohmann::json* Member(std::string_view key) const;
    JsonNode Child(const nlohmann::json& json, std::string path) const;
    [[noreturn]] void FailRange(const std::string& minimum, const std::string& maximum) const;

    const nlohmann::json* json_;
    std::string path_;
    KeyMatch match_;
};

template <std::integral T>
T JsonNode::Whole(T minimum, T maximum) const {
    Expect(json_->is_number_integer(), "a whole number");
    const auto within = [&](auto number) {
        if (std::cmp_less(number, minimum) || std::cmp_greater(number, maximum)) {
            FailRange(std::to_string(minimum), std::to_string(maximum));
        }
        return static_cast<T>(number);
    };
    return json_->is_number_unsigned() ? within(json_->get<std::uint64_t>())
                                       : within(json_->get<std::int64_t>());
}

// The whole document of a text or a file; the reason says what is wrong and, for a file,
// names it.
Result<nlohmann::json> ParseJson(std::string_view text);
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);

// Runs `read`, turning the JsonError (or nlohmann error) it throws into a failed Result.
template <class Read>
auto ReadJson(Read&& read) -> Result<std::invoke_result_t<Read&>> {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Read&>>) {
            read();
            return {};
        } else {
            return read();
        }
    } catch (const JsonError& error) {
        return Error{error.what()};
    } catch (const nlohmann::json::exception& error) {
        return Error{error.what()};
    }
}

}  // namespace base
