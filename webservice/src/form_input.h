#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/result.h"

namespace webservice {

// The fields of one request (form body and query string), checked where they enter. A field
// that fails its checks gives the short reason the request is refused with.
class FormInput {
public:
    FormInput(const std::multimap<std::string, std::string>& fields, std::size_t maxFieldBytes)
        : fields_(fields), maxFieldBytes_(maxFieldBytes) {}

    // A present, non-empty UTF-8 text without control characters.
    base::Result<std::string> Text(const char* name) const;
    base::Result<std::string> Nickname(const char* name, int maxLetters) const;
    base::Result<std::int32_t> Int32(const char* name) const;
    base::Result<std::int64_t> Count(const char* name, std::int64_t maximum) const;
    bool Has(const char* name) const { return fields_.count(name) > 0; }

private:
    const std::multimap<std::string, std::string>& fields_;
    std::size_t maxFieldBytes_;
};

// Gift codes are kept in upper case, so a player may type them in any case.
inline constexpr std::size_t kMaxCodeBytes = 64;
std::string GiftCodeKey(std::string code);

}  // namespace webservice
