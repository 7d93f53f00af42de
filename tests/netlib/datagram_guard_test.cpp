/*
 * Checks the verdicts of CheckDatagram on hand-built ENet datagrams. Each starts from a sound
 * fragment, then one or more fields are changed before building, or bytes are cut or altered
 * afterwards. Accept, BadFragment, Truncated and Unsupported are kept apart, so an input must be
 * wrong in just the way its test is about.
 */
#include "netlib/datagram_guard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "netlib/wire.h"

namespace netlib {
namespace {

// High byte first, as ENet's fields travel: 0x1234 is written as 0x12, 0x34.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v >> 16));
    Put16(out, static_cast<std::uint16_t>(v));
}

// The defaults describe the first of two 100-byte fragments of a 200-byte packet, so a case names
// only what it changes. Designated initializers must follow the order of these fields.
struct Fragment {
    std::uint16_t length = 100;
    std::uint32_t count = 2;
    std::uint32_t number = 0;
    std::uint32_t total = 200;
    std::uint32_t offset = 0;
    std::uint8_t command = 8;  // reliable fragment; 12 is the unreliable one
};

// A datagram as ENet lays it out: peer id with the sent-time flag, sent time, then one fragment
// command (big-endian fields) and its payload.
std::vector<std::uint8_t> FragmentDatagram(const Fragment& f, std::size_t payload) {
    std::vector<std::uint8_t> d;
    Put16(d, 0x8000 | 1);
    Put16(d, 1234);
    // The top bit is ENet's acknowledge flag beside the command number, so 8 goes out as 0x88.
    d.push_back(f.command | 0x80);
    d.push_back(0);
    Put16(d, 1);
    Put16(d, 1);
    Put16(d, f.length);
    Put32(d, f.count);
    Put32(d, f.number);
    Put32(d, f.total);
    Put32(d, f.offset);
    // The payload size is separate from f.length, which lets a caller build a datagram shorter
    // than it claims. 28 bytes come before it.
    d.resize(d.size() + payload, 0xAB);
    return d;
}

TEST(DatagramGuard, SoundFragmentsPass) {
    EXPECT_EQ(CheckDatagram(FragmentDatagram({}, 100), kMaxPacketBytes), DatagramVerdict::Accept);
    // Offset 100 plus length 100 ends exactly at the total of 200, the last position that must
    // still pass.
    Fragment last{.length = 100, .count = 2, .number = 1, .total = 200, .offset = 100};
    EXPECT_EQ(CheckDatagram(FragmentDatagram(last, 100), kMaxPacketBytes), DatagramVerdict::Accept);
    Fragment unreliable{.command = 12};
    EXPECT_EQ(CheckDatagram(FragmentDatagram(unreliable, 100), kMaxPacketBytes),
              DatagramVerdict::Accept);
}

TEST(DatagramGuard, UnsoundFragmentsAreRefused) {
    struct Case {
        const char* what;
        Fragment fragment;
    };
    // The wrapping offset is the subtle one: 0xFFFFFFF0 + 100 is 84 in 32 bits, which looks well
    // inside a total of 200.
    const std::vector<Case> cases = {
        {"zero length", {.length = 0}},
        {"zero count", {.count = 0}},
        {"total below count", {.length = 1, .count = 4, .total = 3}},
        {"number past count", {.number = 2}},
        {"number at 31 of a short packet", {.length = 1, .count = 2, .number = 31, .total = 2}},
        {"offset at total", {.length = 1, .offset = 200}},
        {"length past total", {.offset = 150}},
        {"offset that wraps", {.offset = 0xFFFFFFF0u}},
        {"total past the packet limit", {.total = kMaxPacketBytes + 1}},
        {"more fragments than the limit needs", {.length = 1, .count = 5000, .total = 60000}},
    };
    for (const auto& c : cases) {
        // The payload matches the claimed length, so the verdict cannot be Truncated and has to
        // come from the fields.
        EXPECT_EQ(CheckDatagram(FragmentDatagram(c.fragment, c.fragment.length), kMaxPacketBytes),
                  DatagramVerdict::BadFragment)
            << c.what;
    }
}

TEST(DatagramGuard, StructuralFaultsAreRefused) {
    auto truncatedPayload = FragmentDatagram({}, 99);
    EXPECT_EQ(CheckDatagram(truncatedPayload, kMaxPacketBytes), DatagramVerdict::Truncated);
    auto header = FragmentDatagram({}, 100);
    // Leaves the 4-byte header and 6 of the command's 24 bytes.
    header.resize(10);
    EXPECT_EQ(CheckDatagram(header, kMaxPacketBytes), DatagramVerdict::Truncated);
    EXPECT_EQ(CheckDatagram(std::vector<std::uint8_t>{0x80}, kMaxPacketBytes),
              DatagramVerdict::Truncated);
    auto compressed = FragmentDatagram({}, 100);
    // In the first byte, 0x40 is ENet's flag for a compressed datagram.
    compressed[0] |= 0x40;
    EXPECT_EQ(CheckDatagram(compressed, kMaxPacketBytes), DatagramVerdict::Unsupported);
    auto unknown = FragmentDatagram({}, 100);
    // Byte 4 is the command, right after the header; 13 is one past the highest command ENet
    // defines.
    unknown[4] = 0x0D;
    EXPECT_EQ(CheckDatagram(unknown, kMaxPacketBytes), DatagramVerdict::Unsupported);
}

}  // namespace
}  // namespace netlib
