// Enumerations that saved and sent JSON carries as their numbers.
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "client/frame/enum_names.h"

// A member of an object read as one of the enumeration's numbers: std::out_of_range for a
// number outside it, nlohmann's exceptions for a missing member or one that is no number.
template <class E>
E EnumMember(const nlohmann::json& json, const char* member) {
    int value = json.at(member).get<int>();
    auto parsed = EnumFromInt<E>(value);
    if (!parsed) {
        throw std::out_of_range(std::string(member) + " " + std::to_string(value) +
                                " is not a known value");
    }
    return *parsed;
}
