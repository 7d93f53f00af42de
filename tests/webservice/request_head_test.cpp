/*
 * Pins down how ReadRequestHead judges the bytes received so far: whole, still incomplete, or
 * refused with a status and a reason. It works on a plain string and two limits, so no socket is
 * needed. The table varies one head at a time, and the second test puts a body and another request
 * behind the head.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "request_head.h"

namespace {

using webservice::ReadRequestHead;
using Verdict = webservice::RequestHead::Verdict;

// Small limits let short strings cross them: lengths of 100 and 101 lie on either side of
// kMaxBody.
constexpr std::size_t kMaxHead = 256;
constexpr std::size_t kMaxBody = 100;

// bodyBytes is compared only for Complete and status only for Refused, so rows leave out whichever
// does not apply.
struct HeadCase {
    const char* what;
    std::string received;
    Verdict verdict;
    std::size_t bodyBytes = 0;
    int status = 0;
};

TEST(RequestHeadTest, TellsWhereTheRequestEndsOrWhyItIsRefused) {
    // The head is left open here; rows add their own header lines and the empty line that ends it.
    const std::string post = "POST /score HTTP/1.1\r\nHost: x\r\n";
    // The last row is 5 + 256 = 261 bytes without an empty line. Past kMaxHead that must be a
    // refusal and not Incomplete, or a caller could go on collecting bytes without end.
    const std::vector<HeadCase> cases = {
        {"no empty line yet", post, Verdict::Incomplete},
        {"a GET without a body", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Complete},
        {"a body", post + "Content-Length: 12\r\n\r\n", Verdict::Complete, 12},
        {"the name in any case, spaces around the value", post + "content-LENGTH:  7 \r\n\r\n",
         Verdict::Complete, 7},
        {"bare line feeds", "POST / HTTP/1.1\nContent-Length: 3\n\n", Verdict::Complete, 3},
        {"the same length twice", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\n",
         Verdict::Complete, 5},
        {"two lengths that disagree", post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n",
         Verdict::Refused, 0, 400},
        {"a length that is not a number", post + "Content-Length: 5x\r\n\r\n", Verdict::Refused, 0,
         400},
        {"a signed length", post + "Content-Length: +5\r\n\r\n", Verdict::Refused, 0, 400},
        {"a list of lengths", post + "Content-Length: 5, 5\r\n\r\n", Verdict::Refused, 0, 400},
        {"an empty length", post + "Content-Length:\r\n\r\n", Verdict::Refused, 0, 400},
        {"a body one past the limit", post + "Content-Length: 101\r\n\r\n", Verdict::Refused, 0,
         400},
        {"a length past 64 bits", post + "Content-Length: 99999999999999999999999\r\n\r\n",
         Verdict::Refused, 0, 400},
        {"a body at the limit", post + "Content-Length: 100\r\n\r\n", Verdict::Complete, 100},
        {"a transfer encoding", post + "Transfer-Encoding: chunked\r\n\r\n", Verdict::Refused, 0,
         501},
        {"a folded header line", post + "X-A: 1\r\n  continued\r\n\r\n", Verdict::Refused, 0, 400},
        {"a header line without a colon", post + "nonsense\r\n\r\n", Verdict::Refused, 0, 400},
        {"an empty first line", "\r\n\r\n", Verdict::Refused, 0, 400},
        {"a head past its limit", "GET /" + std::string(kMaxHead, 'a'), Verdict::Refused, 0, 431},
    };
    for (const auto& c : cases) {
        const auto head = ReadRequestHead(c.received, kMaxHead, kMaxBody);
        EXPECT_EQ(head.verdict, c.verdict) << c.what;
        if (c.verdict == Verdict::Complete) {
            EXPECT_EQ(head.bodyBytes, c.bodyBytes) << c.what;
            // Complete rows stop right after the empty line, with no body bytes even where a
            // length is announced. headBytes must therefore equal the whole text, and Complete
            // does not mean that the body has arrived.
            EXPECT_EQ(c.received.substr(head.headBytes), "") << c.what;
        }
        if (c.verdict == Verdict::Refused) {
            EXPECT_EQ(head.status, c.status) << c.what;
            EXPECT_STRNE(head.reason, "") << c.what;
        }
    }
}

TEST(RequestHeadTest, TheHeadEndsAtItsEmptyLineWhateverFollows) {
    const std::string first =
        "POST /a HTTP/1.1\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n";
    // Behind the head come the 3 body bytes "abc" and a second request with an empty line of its
    // own, which must not be taken for the end of the first.
    const auto head = ReadRequestHead(first + "abcGET /b HTTP/1.1\r\n\r\n", kMaxHead, kMaxBody);
    ASSERT_EQ(head.verdict, Verdict::Complete);
    EXPECT_EQ(head.headBytes, first.size());
    EXPECT_EQ(head.bodyBytes, 3u);
    EXPECT_TRUE(head.expectsContinue);
}

}  // namespace
