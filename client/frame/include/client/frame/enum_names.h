// Enumeration names as stored keys and data files spell them ("Tigerman", "coin", "Hair").
// An enumeration opts in by specialising EnumNames with its table of entries.
#pragma once

#include <array>
#include <optional>
#include <string_view>

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
struct EnumNames;  // static constexpr std::array<EnumEntry<E>, N> entries;

// The name of a value; empty for a value outside the table.
template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

template <class E>
constexpr std::optional<E> EnumFromInt(int value) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (static_cast<int>(entry.value) == value) return entry.value;
    }
    return std::nullopt;
}
