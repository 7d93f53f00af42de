// A value or the reason it could not be made; used wherever outside input enters.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace netlib {

struct Error {
    std::string message;
};

template <typename T>
class Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(data_); }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<T>(data_); }
    const T& Value() const& { return std::get<T>(data_); }
    T&& Value() && { return std::get<T>(std::move(data_)); }
    const std::string& ErrorMessage() const { return std::get<Error>(data_).message; }

private:
    std::variant<T, Error> data_;
};

}  // namespace netlib
