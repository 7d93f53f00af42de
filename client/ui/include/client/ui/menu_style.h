// The colours every menu screen is drawn with, so screens built by different code look alike.
#pragma once

#include "engine/math.h"

namespace menu_style {

inline constexpr engine::Color kBackdrop{0.07f, 0.08f, 0.13f, 1};
inline constexpr engine::Color kPanel{0.13f, 0.15f, 0.23f, 1};
inline constexpr engine::Color kPanelLight{0.19f, 0.22f, 0.32f, 1};
inline constexpr engine::Color kField{0.05f, 0.06f, 0.1f, 1};
inline constexpr engine::Color kConfirm{0.16f, 0.55f, 0.32f, 1};
inline constexpr engine::Color kNeutral{0.36f, 0.38f, 0.45f, 1};
inline constexpr engine::Color kAccent{0.95f, 0.55f, 0.13f, 1};
inline constexpr engine::Color kLink{0.45f, 0.7f, 1, 1};
inline constexpr engine::Color kShade{0, 0, 0, 0.6f};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kMutedText{0.7f, 0.73f, 0.8f, 1};
inline constexpr engine::Color kWarning{1, 0.45f, 0.4f, 1};

}  // namespace menu_style
