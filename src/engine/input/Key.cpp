/*
 * Gives a key the short text to show for it, falling back on its name in the enum.
 */
#include "engine/input/Key.h"

#include "engine/core/EnumNames.h"

namespace drennholt {

std::string KeyCaption(Key key) {
    // Relies on the digits standing together in the enum, with 0 last. The last letter of the name
    // is the caption: `Digit7` gives "7".
    if (key >= Key::Digit1 && key <= Key::Digit0)
        return {EnumName(key).back()};

    switch (key) {
    case Key::None: return {};
    case Key::Escape: return "Esc";
    case Key::Left: return "←";
    case Key::Right: return "→";
    case Key::Up: return "↑";
    case Key::Down: return "↓";
    case Key::LeftShift:
    case Key::RightShift: return "Shift";
    case Key::LeftControl:
    case Key::RightControl: return "Ctrl";
    case Key::MouseLeft: return "LMB";
    case Key::MouseRight: return "RMB";
    case Key::MouseMiddle: return "MMB";
    default: return std::string(EnumName(key));
    }
}

} // namespace drennholt
