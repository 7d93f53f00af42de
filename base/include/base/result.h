// A value, or the reason it could not be made: the channel for failures that outside input
// (files, packets, web answers, typed text) can cause. Our own bugs go through CHECK instead.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/check.h"

namespace base {

// Why something failed, in words a log line or a person can read ("maps[2].id: expected a
// whole number").
struct Error {
    std::string reason;
};

template <class T>
class Result;

// What a Result<T> is made from as its value: anything that converts to T, but neither an Error
// nor another Result<T> (a Result<bool> would otherwise copy itself as its own Ok()).
template <class U, class T>
concept ValueOf = std::convertible_to<U&&, T> && !std::same_as<std::remove_cvref_t<U>, Error> &&
                  !std::same_as<std::remove_cvref_t<U>, Result<T>>;

template <class T>
class [[nodiscard]] Result {
public:
    // Implicit, so a function returns its value or an Error alike. ValueOf keeps Result<T> itself
    // out, which clang-tidy 16 does not see in a concept.
    template <ValueOf<T> U = T>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
    Result(U&& value) : data_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return data_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Reading the value of a failed result is a bug of the caller.
    T& Value() & { return std::get<0>(Checked()); }
    const T& Value() const& { return std::get<0>(Checked()); }
    T&& Value() && { return std::get<0>(std::move(Checked())); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // The value, or `fallback` when this failed.
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(data_) : std::move(fallback); }

    // Asking a successful result for its reason is a bug of the caller.
    const std::string& Reason() const {
        CHECK(!Ok());
        return std::get<1>(data_).reason;
    }
    // The failure, to hand on to a caller of another result type.
    Error Failure() const { return Error{Reason()}; }

private:
    std::variant<T, Error>& Checked() {
        CHECK(Ok());
        return data_;
    }
    const std::variant<T, Error>& Checked() const {
        CHECK(Ok());
        return data_;
    }

    std::variant<T, Error> data_;
};

// Success with nothing to hand back (a write, a check); default-constructed it succeeded.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }

    const std::string& Reason() const {
        CHECK(!Ok());
        return error_.reason;
    }
    Error Failure() const { return Error{Reason()}; }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace base
