/*
 * Turns messages into packet bytes and back. Encode checks a message against the limits, then
 * appends a kind byte and the fields in a fixed order; ReadMessage reads them in that same order,
 * so the two must change together. DecodePacket reads messages back to back until the bytes run
 * out, and one bad message rejects the whole packet. Incoming fields are checked as they are read,
 * and a kind must also be allowed in the given direction.
 */
#include "netlib/wire.h"

#include "base/utf8.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace netlib {
namespace {

// U32 and F32 copy memory as it stands, so a big-endian build would send their bytes in reverse.
static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void Byte(std::uint8_t b) { out_.push_back(b); }
    // Sends seven bits per byte, lowest first, with the top bit set on each byte but the last. 300
    // goes out as AC 02: its low seven bits are 2C, which become AC with the top bit, and 300 >> 7
    // is 2.
    void VarUint(std::uint32_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. For -1 the left shift gives FFFFFFFE and v >> 31 gives all ones, so the
    // XOR leaves 1.
    void VarInt(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        VarUint((u << 1) ^ static_cast<std::uint32_t>(v >> 31));
    }
    void U32(std::uint32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    // The length prefix counts bytes, not characters. WithinLimits has capped the size before a
    // text gets here.
    void Text(std::string_view s) {
        VarUint(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

private:
    // Borrowed, so the caller's vector must outlive the writer. Bytes already in it stay in front.
    std::vector<std::uint8_t>& out_;
};

// A failed read marks the reader failed and sends it to the end, so every later read fails
// too (giving zero or empty): a message is read field by field and checked once.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    void Fail() {
        ok_ = false;
        pos_ = bytes_.size();
    }
    // For a field that was read but lies outside its range.
    void Require(bool condition) {
        if (!condition) {
            Fail();
        }
    }

    std::uint8_t Byte() {
        if (pos_ >= bytes_.size()) {
            Fail();
            return 0;
        }
        return bytes_[pos_++];
    }
    std::uint32_t VarUint() {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            // Past the end Byte gives 0, which has no continuation bit, so the loop ends there and
            // the failure shows in Ok.
            const std::uint8_t b = Byte();
            // The fifth byte may carry only the top four bits of a 32-bit number.
            if (shift == 28 && (b & 0xF0) != 0) {
                // The mask also covers 0x80, so a fifth byte that asks for a sixth fails here.
                Fail();
                return 0;
            }
            result |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return result;
            }
        }
        Fail();
        return 0;
    }
    std::int32_t VarInt() {
        const std::uint32_t u = VarUint();
        // Undoes the fold in Writer::VarInt. ~(u & 1) + 1 is 0 for an even u and all ones for an
        // odd one, so u = 3 gives 1 ^ FFFFFFFF, which is -2.
        return static_cast<std::int32_t>((u >> 1) ^ (~(u & 1) + 1));
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    float F32() {
        float v = 0;
        Raw(&v, sizeof v);
        // NaN and infinity arrive as four readable bytes, so they need a check of their own.
        Require(std::isfinite(v));
        return v;
    }
    std::string Text(std::size_t limit) {
        const std::uint32_t size = VarUint();
        // The size comes from the packet, so it is checked before the string is built; a false
        // length allocates nothing.
        if (size > limit || size > bytes_.size() - pos_) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        // On bad UTF-8 the string is still returned, so only Ok tells whether it counts.
        Require(base::IsValidUtf8(s));
        return s;
    }
    std::string Name() {
        std::string s = Text(kMaxNameBytes);
        // An empty string passes Text but not this check.
        Require(IsValidName(s));
        return s;
    }

private:
    // When too few bytes are left, out stays untouched; U32 and F32 start from zero so that a
    // failed read gives zero.
    void Raw(void* out, std::size_t size) {
        if (size > bytes_.size() - pos_) {
            Fail();
            return;
        }
        std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
    }

    std::span<const std::uint8_t> bytes_;
    // Never passes bytes_.size(), which keeps the subtractions of the two from wrapping.
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Refuses a list that ReadValues would fail at the other end. Integers and bools need no check,
// since each of their values can be sent.
bool ValuesWithinLimits(const Values& values) {
    if (values.size() > kMaxValues) {
        return false;
    }
    for (const Value& v : values) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            if (s->size() > kMaxTextBytes || !base::IsValidUtf8(*s)) {
                return false;
            }
        } else if (const auto* f = std::get_if<float>(&v)) {
            if (!std::isfinite(*f)) {
                return false;
            }
        } else if (const auto* p = std::get_if<Vec3>(&v)) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
                return false;
            }
        }
    }
    return true;
}

bool ViewWithinLimits(ViewId view) {
    return view > 0;
}

// Writes the count, then a type byte and payload for each value. ReadValue picks its reader by
// that byte, so the branches below must match its cases. A list holding only true becomes 01, the
// Bool type byte, 01.
void WriteValues(Writer& w, const Values& values) {
    w.VarUint(static_cast<std::uint32_t>(values.size()));
    for (const Value& v : values) {
        w.Byte(static_cast<std::uint8_t>(TypeOf(v)));
        std::visit(
            [&w](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    w.VarInt(x);
                } else if constexpr (std::is_same_v<T, float>) {
                    w.F32(x);
                } else if constexpr (std::is_same_v<T, bool>) {
                    w.Byte(x ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    w.Text(x);
                } else {
                    // Vec3 is the one alternative left; a new one needs its own branch above.
                    w.F32(x.x);
                    w.F32(x.y);
                    w.F32(x.z);
                }
            },
            v);
    }
}

Value ReadValue(Reader& r) {
    switch (static_cast<ValueType>(r.Byte())) {
        case ValueType::Int32:
            return r.VarInt();
        case ValueType::Float:
            return r.F32();
        case ValueType::Bool: {
            const std::uint8_t b = r.Byte();
            // Each bool has one form on the wire: 2 or more fails instead of counting as true.
            r.Require(b <= 1);
            return b == 1;
        }
        case ValueType::Text:
            return r.Text(kMaxTextBytes);
        case ValueType::Vec3:
            // The braces matter: arguments in parentheses could be read in any order, which would
            // mix up x, y and z.
            return Vec3{r.F32(), r.F32(), r.F32()};
    }
    // An unknown type byte lands here. Its payload length is unknown too, so the reader could not
    // skip over it.
    r.Fail();
    return {};
}

Values ReadValues(Reader& r) {
    const std::uint32_t count = r.VarUint();
    r.Require(count <= kMaxValues);
    Values values;
    if (r.Ok()) {
        // Reached only with a count within kMaxValues, so a few bytes cannot ask for a huge
        // reserve.
        values.reserve(count);
        for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
            values.push_back(ReadValue(r));
        }
    }
    return values;
}

ViewId ReadView(Reader& r) {
    const std::uint32_t v = r.VarUint();
    // The upper bound keeps the id within the positive range of a signed 32-bit integer.
    r.Require(v != 0 && v <= static_cast<std::uint32_t>(INT32_MAX));
    return static_cast<ViewId>(v);
}

PlayerId ReadPlayer(Reader& r) {
    const std::uint32_t v = r.VarUint();
    // Zero passes here, unlike in ReadView; ReadMessage adds its own check for Welcome.
    r.Require(v <= static_cast<std::uint32_t>(INT32_MAX));
    return static_cast<PlayerId>(v);
}

// The kind is cast from a raw byte, so it may match no case, and the result is then false. With no
// default, the compiler can warn about a kind left out.
bool Allowed(MessageKind kind, Direction direction) {
    switch (kind) {
        case MessageKind::Rpc:
        case MessageKind::State:
            return true;
        case MessageKind::Login:
        case MessageKind::InstantiateRequest:
        case MessageKind::DestroyRequest:
        case MessageKind::TimeRequest:
            return direction == Direction::ToServer;
        case MessageKind::Welcome:
        case MessageKind::Create:
        case MessageKind::Remove:
        case MessageKind::TimeReply:
            return direction == Direction::ToClient;
    }
    return false;
}

// The message counts only when r.Ok() still holds after it. The fields of a braced initialiser
// are read in the order written, which is the wire order.
Message ReadMessage(Reader& r, Direction direction) {
    const auto kind = static_cast<MessageKind>(r.Byte());
    r.Require(Allowed(kind, direction));
    if (!r.Ok()) {
        // This only fills the return type; DecodePacket drops it once it sees that Ok is false.
        return {};
    }
    switch (kind) {
        case MessageKind::Login:
            return LoginMessage{r.VarUint(), r.Text(kMaxPasswordBytes), ReadValues(r)};
        case MessageKind::Rpc:
            return RpcMessage{ReadView(r), r.Name(), ReadValues(r)};
        case MessageKind::State:
            return StateMessage{ReadView(r), r.U32(), ReadValues(r)};
        case MessageKind::InstantiateRequest:
            return InstantiateRequestMessage{r.Name(), ReadValues(r)};
        case MessageKind::DestroyRequest:
            return DestroyRequestMessage{ReadView(r)};
        case MessageKind::TimeRequest:
            return TimeRequestMessage{r.U32()};
        case MessageKind::Welcome: {
            const WelcomeMessage welcome{ReadPlayer(r), r.U32()};
            // ReadPlayer does not rule out the server's own id, which no client may be given.
            r.Require(welcome.player != kServerPlayer);
            return welcome;
        }
        case MessageKind::Create:
            return CreateMessage{ReadView(r), ReadPlayer(r), r.Name(), ReadValues(r)};
        case MessageKind::Remove:
            return RemoveMessage{ReadView(r)};
        case MessageKind::TimeReply:
            return TimeReplyMessage{r.U32(), r.U32()};
    }
    // Allowed has already refused unknown kinds, so this is reached only if a kind is added there
    // but not to this switch.
    r.Fail();
    return {};
}

// Holds outgoing messages to what ReadMessage accepts, so a bad one fails at the sender and not at
// the peer, where it would cost the whole packet.
bool WithinLimits(const Message& message) {
    return std::visit(
        [](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, LoginMessage>) {
                return m.password.size() <= kMaxPasswordBytes && base::IsValidUtf8(m.password) &&
                       ValuesWithinLimits(m.values);
            } else if constexpr (std::is_same_v<T, RpcMessage>) {
                return ViewWithinLimits(m.view) && IsValidName(m.name) &&
                       ValuesWithinLimits(m.args);
            } else if constexpr (std::is_same_v<T, StateMessage>) {
                return ViewWithinLimits(m.view) && ValuesWithinLimits(m.values);
            } else if constexpr (std::is_same_v<T, InstantiateRequestMessage>) {
                return IsValidName(m.templateName) && ValuesWithinLimits(m.data);
            } else if constexpr (std::is_same_v<T, CreateMessage>) {
                // An owner of 0 is fine, as in ReadPlayer. A negative one would turn into a number
                // above INT32_MAX and fail there.
                return ViewWithinLimits(m.view) && m.owner >= 0 && IsValidName(m.templateName) &&
                       ValuesWithinLimits(m.initialData);
            } else if constexpr (std::is_same_v<T, DestroyRequestMessage> ||
                                 std::is_same_v<T, RemoveMessage>) {
                return ViewWithinLimits(m.view);
            } else if constexpr (std::is_same_v<T, WelcomeMessage>) {
                return m.player > 0;
            } else {
                // The time messages carry only 32-bit numbers, and any value of those can be sent.
                return true;
            }
        },
        message);
}

}  // namespace

// Appends one message, so repeated calls on the same vector pack several into one packet. On
// false, out holds just what it held before.
bool Encode(const Message& message, std::vector<std::uint8_t>& out) {
    if (!WithinLimits(message)) {
        return false;
    }
    const std::size_t start = out.size();
    Writer w(out);
    std::visit(
        [&w](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, LoginMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Login));
                w.VarUint(m.wireVersion);
                w.Text(m.password);
                WriteValues(w, m.values);
            } else if constexpr (std::is_same_v<T, RpcMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Rpc));
                // WithinLimits has ruled out negative ids, so this cast and the ones below keep
                // the number.
                w.VarUint(static_cast<std::uint32_t>(m.view));
                w.Text(m.name);
                WriteValues(w, m.args);
            } else if constexpr (std::is_same_v<T, StateMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::State));
                w.VarUint(static_cast<std::uint32_t>(m.view));
                w.U32(m.sendTimeMs);
                WriteValues(w, m.values);
            } else if constexpr (std::is_same_v<T, InstantiateRequestMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::InstantiateRequest));
                w.Text(m.templateName);
                WriteValues(w, m.data);
            } else if constexpr (std::is_same_v<T, DestroyRequestMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::DestroyRequest));
                w.VarUint(static_cast<std::uint32_t>(m.view));
            } else if constexpr (std::is_same_v<T, TimeRequestMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::TimeRequest));
                w.U32(m.clientTimeMs);
            } else if constexpr (std::is_same_v<T, WelcomeMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Welcome));
                w.VarUint(static_cast<std::uint32_t>(m.player));
                w.U32(m.serverTimeMs);
            } else if constexpr (std::is_same_v<T, CreateMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Create));
                w.VarUint(static_cast<std::uint32_t>(m.view));
                w.VarUint(static_cast<std::uint32_t>(m.owner));
                w.Text(m.templateName);
                WriteValues(w, m.initialData);
            } else if constexpr (std::is_same_v<T, RemoveMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Remove));
                w.VarUint(static_cast<std::uint32_t>(m.view));
            } else {
                w.Byte(static_cast<std::uint8_t>(MessageKind::TimeReply));
                // Both times are plain U32s: swapped, they would still decode, but with each in
                // the other's place.
                w.U32(m.clientTimeMs);
                w.U32(m.serverTimeMs);
            }
        },
        message);
    // Counts this message alone. A caller that packs several must keep the total within the limit
    // itself, since DecodePacket checks the whole packet.
    if (out.size() - start > kMaxPacketBytes) {
        out.resize(start);
        return false;
    }
    return true;
}

base::Result<std::vector<Message>> DecodePacket(std::span<const std::uint8_t> bytes,
                                                Direction direction) {
    // Without this the loop would not run and an empty list would pass as success.
    if (bytes.empty()) {
        return base::Error{"empty packet"};
    }
    if (bytes.size() > kMaxPacketBytes) {
        return base::Error{"packet larger than the limit"};
    }
    Reader r(bytes);
    std::vector<Message> messages;
    // Ends because each good message uses up at least its kind byte. A failure also moves the
    // reader to the end, so Ok must be checked before the message is kept.
    while (!r.AtEnd()) {
        Message message = ReadMessage(r, direction);
        if (!r.Ok()) {
            // The number counts from 0: after two good messages the error names message 2.
            return base::Error{"malformed message " + std::to_string(messages.size())};
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

// Accepts ASCII letters, digits and underscores whatever the locale, so a valid name is also valid
// UTF-8 and needs no separate check. door_2 passes; door-2 does not.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) {
        return false;
    }
    for (char c : name) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace netlib
