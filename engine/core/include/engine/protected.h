// Values held masked in memory with a check, so that a memory editor neither finds them
// by searching for the plain number nor changes them unnoticed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

namespace protection {
// Checks mix in a per-process secret: checks made in another run never pass.
uint64_t Check(uint64_t bits);
uint64_t Check(std::string_view text);
uint64_t NewMask();
std::string Mask(std::string_view text, uint64_t mask);
}  // namespace protection

// For 32-bit whole numbers, floats and booleans.
template <class T>
class Protected {
    static_assert(sizeof(T) <= sizeof(uint64_t));

public:
    Protected() : Protected(T{}) {}
    explicit Protected(T value) : mask_(protection::NewMask()) { Set(value); }
    Protected(const Protected& other) : Protected(other.Get()) {}
    Protected& operator=(const Protected& other) {
        Set(other.Get());
        return *this;
    }
    Protected& operator=(T value) {
        Set(value);
        return *this;
    }

    T Get() const {
        T value{};
        uint64_t bits = masked_ ^ mask_;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
    void Set(T value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        masked_ = bits ^ mask_;
        check_ = protection::Check(bits);
    }
    bool IsAuthentic() const { return check_ == protection::Check(masked_ ^ mask_); }
    // The masked form as it lies in memory; what an editor of memory would change.
    uint64_t& MaskedBits() { return masked_; }

private:
    uint64_t mask_;
    uint64_t masked_ = 0;
    uint64_t check_ = 0;
};

template <>
class Protected<std::string> {
public:
    Protected() : Protected(std::string()) {}
    explicit Protected(std::string_view value) : mask_(protection::NewMask()) { Set(value); }
    Protected(const Protected& other) : Protected(other.Get()) {}
    Protected& operator=(const Protected& other) {
        Set(other.Get());
        return *this;
    }

    std::string Get() const { return protection::Mask(masked_, mask_); }
    void Set(std::string_view value) {
        masked_ = protection::Mask(value, mask_);
        check_ = protection::Check(value);
    }
    bool IsAuthentic() const { return check_ == protection::Check(Get()); }
    std::string& MaskedBytes() { return masked_; }

private:
    uint64_t mask_;
    std::string masked_;
    uint64_t check_ = 0;
};

}  // namespace engine
