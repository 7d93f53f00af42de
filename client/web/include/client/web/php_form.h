// The named text fields a screen sends to the web service. The field list is configured
// once; at run time only values are overwritten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class PHPFormParam {
public:
    PHPFormParam() = default;
    PHPFormParam(std::string param, std::string value)
        : Param(std::move(param)), Value(std::move(value)) {}

    void OverrideValue(std::string value) { Value = std::move(value); }

    std::string Param;  // the field name exactly as sent
    std::string Value;
};

class PHPForm {
public:
    // The first field of that name (exact, case-sensitive), or null.
    PHPFormParam* GetData(std::string_view name);
    const PHPFormParam* GetData(std::string_view name) const;
    // Logs "param not found" and changes nothing when the form lacks the field.
    void OverrideValue(std::string_view name, std::string value);

    std::vector<PHPFormParam> Data;
};
