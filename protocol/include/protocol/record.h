// Typed records carried as netlib values: procedure arguments, login values, the initial data of
// created objects and state records. A record lists its members once, in wire order, in a static
// Fields(); its signature, its encoding and its checked decoding all follow from that list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "base/result.h"
#include "netlib/value.h"

namespace protocol {

// Whether a sender may leave a value out. Only trailing values may be optional.
enum class Presence { Required, Optional };

struct ValueSlot {
    netlib::ValueType type = netlib::ValueType::Int32;
    Presence presence = Presence::Required;
    bool operator==(const ValueSlot&) const = default;
};

// A record type: `static constexpr auto Fields()` returns a tuple of member pointers, each to an
// int32, float, bool, text or vec3 member, or a std::optional of one (trailing members only).
template <class Record>
concept ValueRecord = requires {
    std::tuple_size<decltype(Record::Fields())>::value;
};

// "int32", "float", "bool", "text", "vec3".
std::string_view TypeName(netlib::ValueType type);
// The types in order, optional ones in brackets: "int32, [text]"; "none" for no values.
std::string SignatureText(std::span<const ValueSlot> signature);
// Why the values do not fit the signature, or none when they do.
std::optional<std::string> SignatureFault(std::span<const ValueSlot> signature,
                                          const netlib::Values& values);

namespace detail {

template <class T>
struct Wire;
template <>
struct Wire<std::int32_t> {
    static constexpr netlib::ValueType kType = netlib::ValueType::Int32;
};
template <>
struct Wire<float> {
    static constexpr netlib::ValueType kType = netlib::ValueType::Float;
};
template <>
struct Wire<bool> {
    static constexpr netlib::ValueType kType = netlib::ValueType::Bool;
};
template <>
struct Wire<std::string> {
    static constexpr netlib::ValueType kType = netlib::ValueType::Text;
};
template <>
struct Wire<netlib::Vec3> {
    static constexpr netlib::ValueType kType = netlib::ValueType::Vec3;
};

template <class Member>
struct MemberOf;
template <class Record, class T>
struct MemberOf<T Record::*> {
    using Type = T;
};

template <class T>
struct Slot {
    static constexpr ValueSlot kSlot{Wire<T>::kType, Presence::Required};
};
template <class T>
struct Slot<std::optional<T>> {
    static constexpr ValueSlot kSlot{Wire<T>::kType, Presence::Optional};
};

template <class Record>
constexpr auto MakeSignature() {
    return std::apply(
        [](auto... member) {
            return std::array<ValueSlot, sizeof...(member)>{
                Slot<typename MemberOf<decltype(member)>::Type>::kSlot...};
        },
        Record::Fields());
}

template <std::size_t N>
constexpr bool OptionalsTrail(const std::array<ValueSlot, N>& signature) {
    bool optionalSeen = false;
    for (const ValueSlot& slot : signature) {
        if (slot.presence == Presence::Required && optionalSeen) {
            return false;
        }
        optionalSeen = optionalSeen || slot.presence == Presence::Optional;
    }
    return true;
}

template <class T>
void Append(netlib::Values& values, const T& value) {
    values.emplace_back(value);
}
template <class T>
void Append(netlib::Values& values, const std::optional<T>& value) {
    if (value) {
        values.emplace_back(*value);
    }
}

template <class T>
void Take(const netlib::Values& values, std::size_t index, T& field) {
    field = std::get<T>(values[index]);
}
template <class T>
void Take(const netlib::Values& values, std::size_t index, std::optional<T>& field) {
    if (index < values.size()) {
        field = std::get<T>(values[index]);
    }
}

}  // namespace detail

template <ValueRecord Record>
inline constexpr auto kSignature = detail::MakeSignature<Record>();

template <ValueRecord Record>
netlib::Values ToValues(const Record& record) {
    static_assert(detail::OptionalsTrail(kSignature<Record>), "optional values must come last");
    netlib::Values values;
    values.reserve(kSignature<Record>.size());
    std::apply([&](auto... member) { (detail::Append(values, record.*member), ...); },
               Record::Fields());
    return values;
}

// The record, or why the values do not fit it ("value 3 is text, expected int32").
template <ValueRecord Record>
base::Result<Record> FromValues(const netlib::Values& values) {
    if (auto fault = SignatureFault(kSignature<Record>, values)) {
        return base::Error{std::move(*fault)};
    }
    Record record;
    std::size_t index = 0;
    std::apply([&](auto... member) { (detail::Take(values, index++, record.*member), ...); },
               Record::Fields());
    return record;
}

}  // namespace protocol
