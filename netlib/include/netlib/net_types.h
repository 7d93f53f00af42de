// Identities and event codes shared by the client and server sides.
#pragma once

#include <cstdint>

namespace netlib {

// Players are numbered by the server from 1; 0 is the server itself.
using PlayerId = std::int32_t;
// Views below kFirstDynamicView exist on every peer without a creation (the application agrees on
// their meaning); the server numbers created views from kFirstDynamicView upward and never reuses
// one.
using ViewId = std::int32_t;

inline constexpr PlayerId kServerPlayer = 0;
inline constexpr ViewId kFirstDynamicView = 1000;

inline bool IsStaticView(ViewId view) {
    return view > 0 && view < kFirstDynamicView;
}

// Why a connection attempt failed.
enum class ConnectFailure : std::int32_t {
    // No answer, a refused login (password, login values) or a protocol mismatch; the event's
    // ServerAnswer tells a refusal from silence.
    ConnectionFailed = 14,
    // The server is full.
    LimitedPlayers = 71,
};

// Why an established connection ended.
enum class DisconnectReason : std::int32_t {
    LostConnection = 0,
    Disconnected = 1,
    Redirecting = 2,
};

}  // namespace netlib
