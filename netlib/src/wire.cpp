#include "netlib/wire.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace netlib {
namespace {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void Byte(std::uint8_t b) { out_.push_back(b); }
    void VarUint(std::uint32_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void VarInt(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        VarUint((u << 1) ^ static_cast<std::uint32_t>(v >> 31));
    }
    void U32(std::uint32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    void Text(std::string_view s) {
        VarUint(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

private:
    std::vector<std::uint8_t>& out_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::optional<std::uint8_t> Byte() {
        if (pos_ >= bytes_.size()) {
            return std::nullopt;
        }
        return bytes_[pos_++];
    }
    std::optional<std::uint32_t> VarUint() {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            auto b = Byte();
            if (!b) {
                return std::nullopt;
            }
            // The fifth byte may carry only the top four bits of a 32-bit number.
            if (shift == 28 && (*b & 0xF0) != 0) {
                return std::nullopt;
            }
            result |= static_cast<std::uint32_t>(*b & 0x7F) << shift;
            if ((*b & 0x80) == 0) {
                return result;
            }
        }
        return std::nullopt;
    }
    std::optional<std::int32_t> VarInt() {
        auto u = VarUint();
        if (!u) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>((*u >> 1) ^ (~(*u & 1) + 1));
    }
    std::optional<std::uint32_t> U32() {
        std::uint32_t v = 0;
        if (!Raw(&v, sizeof v)) {
            return std::nullopt;
        }
        return v;
    }
    std::optional<float> F32() {
        float v = 0;
        if (!Raw(&v, sizeof v) || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    }
    std::optional<std::string> Text(std::size_t limit) {
        auto size = VarUint();
        if (!size || *size > limit || *size > bytes_.size() - pos_) {
            return std::nullopt;
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), *size);
        pos_ += *size;
        if (!IsValidUtf8(s)) {
            return std::nullopt;
        }
        return s;
    }
    std::optional<std::string> Name() {
        auto s = Text(kMaxNameBytes);
        if (!s || !IsValidName(*s)) {
            return std::nullopt;
        }
        return s;
    }

private:
    bool Raw(void* out, std::size_t size) {
        if (size > bytes_.size() - pos_) {
            return false;
        }
        std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

bool ValuesWithinLimits(const Values& values) {
    if (values.size() > kMaxValues) {
        return false;
    }
    for (const Value& v : values) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            if (s->size() > kMaxTextBytes || !IsValidUtf8(*s)) {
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
                    w.F32(x.x);
                    w.F32(x.y);
                    w.F32(x.z);
                }
            },
            v);
    }
}

std::optional<Value> ReadValue(Reader& r) {
    auto tag = r.Byte();
    if (!tag) {
        return std::nullopt;
    }
    switch (static_cast<ValueType>(*tag)) {
        case ValueType::Int32:
            if (auto v = r.VarInt()) {
                return Value{*v};
            }
            return std::nullopt;
        case ValueType::Float:
            if (auto v = r.F32()) {
                return Value{*v};
            }
            return std::nullopt;
        case ValueType::Bool: {
            auto b = r.Byte();
            if (!b || *b > 1) {
                return std::nullopt;
            }
            return Value{*b == 1};
        }
        case ValueType::Text:
            if (auto v = r.Text(kMaxTextBytes)) {
                return Value{std::move(*v)};
            }
            return std::nullopt;
        case ValueType::Vec3: {
            auto x = r.F32();
            auto y = r.F32();
            auto z = r.F32();
            if (!x || !y || !z) {
                return std::nullopt;
            }
            return Value{Vec3{*x, *y, *z}};
        }
    }
    return std::nullopt;
}

std::optional<Values> ReadValues(Reader& r) {
    auto count = r.VarUint();
    if (!count || *count > kMaxValues) {
        return std::nullopt;
    }
    Values values;
    values.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto v = ReadValue(r);
        if (!v) {
            return std::nullopt;
        }
        values.push_back(std::move(*v));
    }
    return values;
}

std::optional<ViewId> ReadView(Reader& r) {
    auto v = r.VarUint();
    if (!v || *v == 0 || *v > static_cast<std::uint32_t>(INT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<ViewId>(*v);
}

std::optional<PlayerId> ReadPlayer(Reader& r) {
    auto v = r.VarUint();
    if (!v || *v > static_cast<std::uint32_t>(INT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<PlayerId>(*v);
}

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

std::optional<Message> ReadMessage(Reader& r, Direction direction) {
    auto kindByte = r.Byte();
    if (!kindByte) {
        return std::nullopt;
    }
    auto kind = static_cast<MessageKind>(*kindByte);
    if (!Allowed(kind, direction)) {
        return std::nullopt;
    }
    switch (kind) {
        case MessageKind::Login: {
            auto version = r.VarUint();
            auto password = r.Text(kMaxPasswordBytes);
            if (!version || !password) {
                return std::nullopt;
            }
            auto values = ReadValues(r);
            if (!values) {
                return std::nullopt;
            }
            return LoginMessage{*version, std::move(*password), std::move(*values)};
        }
        case MessageKind::Rpc: {
            auto view = ReadView(r);
            if (!view) {
                return std::nullopt;
            }
            auto name = r.Name();
            if (!name) {
                return std::nullopt;
            }
            auto args = ReadValues(r);
            if (!args) {
                return std::nullopt;
            }
            return RpcMessage{*view, std::move(*name), std::move(*args)};
        }
        case MessageKind::State: {
            auto view = ReadView(r);
            auto time = view ? r.U32() : std::nullopt;
            if (!time) {
                return std::nullopt;
            }
            auto values = ReadValues(r);
            if (!values) {
                return std::nullopt;
            }
            return StateMessage{*view, *time, std::move(*values)};
        }
        case MessageKind::InstantiateRequest: {
            auto name = r.Name();
            if (!name) {
                return std::nullopt;
            }
            auto data = ReadValues(r);
            if (!data) {
                return std::nullopt;
            }
            return InstantiateRequestMessage{std::move(*name), std::move(*data)};
        }
        case MessageKind::DestroyRequest:
            if (auto view = ReadView(r)) {
                return DestroyRequestMessage{*view};
            }
            return std::nullopt;
        case MessageKind::TimeRequest:
            if (auto t = r.U32()) {
                return TimeRequestMessage{*t};
            }
            return std::nullopt;
        case MessageKind::Welcome: {
            auto player = ReadPlayer(r);
            auto time = player ? r.U32() : std::nullopt;
            if (!time || *player == kServerPlayer) {
                return std::nullopt;
            }
            return WelcomeMessage{*player, *time};
        }
        case MessageKind::Create: {
            auto view = ReadView(r);
            auto owner = view ? ReadPlayer(r) : std::nullopt;
            if (!owner) {
                return std::nullopt;
            }
            auto name = r.Name();
            if (!name) {
                return std::nullopt;
            }
            auto data = ReadValues(r);
            if (!data) {
                return std::nullopt;
            }
            return CreateMessage{*view, *owner, std::move(*name), std::move(*data)};
        }
        case MessageKind::Remove:
            if (auto view = ReadView(r)) {
                return RemoveMessage{*view};
            }
            return std::nullopt;
        case MessageKind::TimeReply: {
            auto client = r.U32();
            auto server = client ? r.U32() : std::nullopt;
            if (!server) {
                return std::nullopt;
            }
            return TimeReplyMessage{*client, *server};
        }
    }
    return std::nullopt;
}

bool WithinLimits(const Message& message) {
    return std::visit(
        [](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, LoginMessage>) {
                return m.password.size() <= kMaxPasswordBytes && IsValidUtf8(m.password) &&
                       ValuesWithinLimits(m.values);
            } else if constexpr (std::is_same_v<T, RpcMessage>) {
                return ViewWithinLimits(m.view) && IsValidName(m.name) &&
                       ValuesWithinLimits(m.args);
            } else if constexpr (std::is_same_v<T, StateMessage>) {
                return ViewWithinLimits(m.view) && ValuesWithinLimits(m.values);
            } else if constexpr (std::is_same_v<T, InstantiateRequestMessage>) {
                return IsValidName(m.templateName) && ValuesWithinLimits(m.data);
            } else if constexpr (std::is_same_v<T, CreateMessage>) {
                return ViewWithinLimits(m.view) && m.owner >= 0 && IsValidName(m.templateName) &&
                       ValuesWithinLimits(m.data);
            } else if constexpr (std::is_same_v<T, DestroyRequestMessage> ||
                                 std::is_same_v<T, RemoveMessage>) {
                return ViewWithinLimits(m.view);
            } else if constexpr (std::is_same_v<T, WelcomeMessage>) {
                return m.player > 0;
            } else {
                return true;
            }
        },
        message);
}

}  // namespace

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
                WriteValues(w, m.data);
            } else if constexpr (std::is_same_v<T, RemoveMessage>) {
                w.Byte(static_cast<std::uint8_t>(MessageKind::Remove));
                w.VarUint(static_cast<std::uint32_t>(m.view));
            } else {
                w.Byte(static_cast<std::uint8_t>(MessageKind::TimeReply));
                w.U32(m.clientTimeMs);
                w.U32(m.serverTimeMs);
            }
        },
        message);
    if (out.size() - start > kMaxPacketBytes) {
        out.resize(start);
        return false;
    }
    return true;
}

Result<std::vector<Message>> DecodePacket(std::span<const std::uint8_t> bytes,
                                          Direction direction) {
    if (bytes.empty()) {
        return Error{"empty packet"};
    }
    if (bytes.size() > kMaxPacketBytes) {
        return Error{"packet larger than the limit"};
    }
    Reader r(bytes);
    std::vector<Message> messages;
    while (!r.AtEnd()) {
        auto message = ReadMessage(r, direction);
        if (!message) {
            return Error{"malformed message " + std::to_string(messages.size())};
        }
        messages.push_back(std::move(*message));
    }
    return messages;
}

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

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (extra > n - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace netlib
