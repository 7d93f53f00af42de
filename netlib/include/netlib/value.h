// The typed values carried by procedures, login data, initial data and state records.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace netlib {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

// The order of the alternatives is the order of ValueType minus one; the wire tags depend on it.
using Value = std::variant<std::int32_t, float, bool, std::string, Vec3>;
using Values = std::vector<Value>;

enum class ValueType : std::uint8_t { Int32 = 1, Float = 2, Bool = 3, Text = 4, Vec3 = 5 };

ValueType TypeOf(const Value& value);

// Typed access for readers of procedure arguments: none when the index is missing or the type
// differs, so a handler checks a whole argument list in one place.
template <typename T>
const T* ArgAt(const Values& values, std::size_t index) {
    return index < values.size() ? std::get_if<T>(&values[index]) : nullptr;
}

// True when the values have exactly the given types in order.
bool HasTypes(const Values& values, std::initializer_list<ValueType> types);

}  // namespace netlib
