#pragma once

#include <httplib.h>

#include "http_front.h"

namespace webservice {

// cpp-httplib's parsing, routing and answer writing, fed one whole request at a time by the
// front instead of reading its own sockets. Routes and handlers are set on it as on any
// httplib::Server before the first request; Answer() may then run on several threads at once.
class HttpAnswerer : public httplib::Server {
public:
    FrontAnswer Answer(const FrontRequest& request);
};

}  // namespace webservice
