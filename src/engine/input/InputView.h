#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <array>
#include <bitset>

namespace drennholt {

using KeySet = std::bitset<kKeyCount>;

/// Input as one kind of reader sees it, turn by turn: a turn is a frame for some and a fixed step for the
/// others. What happens between turns waits here, so that it shows in exactly one.
class InputView {
public:
    void AddPress(Key key) { ++waiting.presses[static_cast<std::size_t>(key)]; }
    void AddLook(Vec2 amount) { waiting.look += amount; }
    void AddWheel(float notches) { waiting.wheel += notches; }
    void DropWaiting() { waiting = {}; }

    /// Shows one waiting press of each key, and a fair share of the look for one of `turnsLeft` turns.
    void BeginTurn(const KeySet& held, int turnsLeft = 1);

    KeySet down;
    KeySet pressed;
    KeySet released;
    Vec2 look{};
    float wheel = 0;

private:
    struct Waiting {
        std::array<int, kKeyCount> presses{};
        Vec2 look{};
        float wheel = 0;
    };

    Waiting waiting;
};

} // namespace drennholt
