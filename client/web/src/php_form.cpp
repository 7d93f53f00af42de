/*
 * Finds form fields by exact name and overwrites their values, without adding fields.
 */
#include "client/web/php_form.h"

#include <spdlog/spdlog.h>

#include <algorithm>

PHPFormParam* PHPForm::GetData(std::string_view name) {
    const auto found = std::find_if(Data.begin(), Data.end(), [name](const PHPFormParam& field) {
        return field.Param == name;
    });
    // The pointer leads into Data itself, so it is valid only while that element stays in place;
    // among duplicate names the first is found.
    return found == Data.end() ? nullptr : &*found;
}

const PHPFormParam* PHPForm::GetData(std::string_view name) const {
    // Casting const away is sound because the other overload only reads.
    return const_cast<PHPForm*>(this)->GetData(name);
}

void PHPForm::OverrideValue(std::string_view name, std::string value) {
    if (PHPFormParam* field = GetData(name)) {
        field->OverrideValue(std::move(value));
        return;
    }
    spdlog::error("param not found");
}
