// Typed values to and from JSON, and every client event as one JSON object.
#pragma once

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "netlib/client_event.h"
#include "netlib/value.h"

namespace netcli {

// A JSON array of values: whole numbers are int32, numbers with a fraction or exponent are
// floats, true/false bools, strings texts, and arrays of three numbers 3-vectors.
base::Result<netlib::Values> ValuesFromJson(const nlohmann::json& array);
nlohmann::ordered_json ValuesToJson(const netlib::Values& values);
nlohmann::ordered_json EventToJson(const netlib::ClientEvent& event);

}  // namespace netcli
