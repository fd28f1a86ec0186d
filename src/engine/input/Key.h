#pragma once

#include <cstddef>
#include <string>

namespace drennholt {

/// A place on the keyboard, named as on a US one, or a mouse button. W A S D lie together on every layout.
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Space, Enter, Escape, Tab, Backspace, Delete, Home, End,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl,
    MouseLeft, MouseRight, MouseMiddle,
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::MouseMiddle) + 1;

constexpr bool IsMouseButton(Key key) {
    return key >= Key::MouseLeft;
}

/// As short as on a key cap: "E", "1", "Shift", "Esc".
std::string KeyCaption(Key key);

} // namespace drennholt
