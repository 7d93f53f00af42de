#pragma once

#include <cstddef>
#include <string_view>

namespace webservice {

// What the bytes received so far on a connection say about the request they start: not all
// there yet, complete with the size of its body, or refused with the answer to give before the
// connection is closed.
struct RequestHead {
    enum class Verdict { Incomplete, Complete, Refused };
    Verdict verdict = Verdict::Incomplete;
    std::size_t headBytes = 0;  // through the empty line that ends the head
    std::size_t bodyBytes = 0;
    bool expectsContinue = false;  // "Expect: 100-continue"
    int status = 0;                // for Refused
    const char* reason = "";       // for Refused: the answer's text
};

// Reads the head at the start of `received`, as far as the front needs it: where it ends and how
// long the body is. A head past `maxHeadBytes`, a body past `maxBodyBytes`, a Content-Length
// that is not a plain number or that a second one contradicts, a folded header line and any
// Transfer-Encoding (the body's end could not be told) are refused.
RequestHead ReadRequestHead(std::string_view received, std::size_t maxHeadBytes,
                            std::size_t maxBodyBytes);

}  // namespace webservice
