#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <string>
#include <variant>

// What a window, a bot or a test tells `Input`. Positions are pixels from the top left of the display.

namespace drennholt {

/// A mouse button too, at the place where the mouse last was. A key that is already down repeats.
struct KeyEvent {
    Key key = Key::None;
    bool down = true;
};

struct MouseEvent {
    Vec2 position{};
    /// In the mouse's own counts, right and down. It goes on when a captured pointer stands still.
    Vec2 movement{};
};

struct WheelEvent {
    /// Positive away from the player.
    float notches = 0;
};

enum class PointerPhase { Down, Move, Up, Cancel };

using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

/// A finger. On its way to the interface, the free mouse is one more.
struct PointerEvent {
    PointerId pointer = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{};
};

/// What the keys spell, after the keyboard's layout and any input method.
struct TextEvent {
    std::string text;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, WheelEvent, PointerEvent, TextEvent>;

} // namespace drennholt
