// Result of reading outside input (description files): a value or a readable error.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace artgen {

struct Error {
    std::string message;
};

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.message)) {}

    bool Ok() const { return value_.has_value(); }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const std::string& ErrorText() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace artgen
