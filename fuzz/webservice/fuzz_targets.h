// The bodies of the web service's fuzz targets, shared with the corpus test of the ordinary
// suite so that it feeds the same inputs through the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace webservice_fuzz {

// Each returns what broke, or an empty text when every invariant held, whatever the input.

// A form body decoded as the service decodes one, then every field check the endpoints use.
std::string CheckFormBody(const std::uint8_t* data, std::size_t size);
// A settings file through the config reader.
std::string CheckConfigText(const std::uint8_t* data, std::size_t size);
// Bytes received on a connection through the front's reading of a request head.
std::string CheckRequestHead(const std::uint8_t* data, std::size_t size);

}  // namespace webservice_fuzz
