#include "engine/input/InputView.h"

#include <utility>

namespace drennholt {

void InputView::BeginTurn(const KeySet& held, int turnsLeft) {
    pressed.reset();
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        if (waiting.presses[key] > 0) {
            --waiting.presses[key];
            pressed.set(key);
        }
    }
    released = down & (pressed | ~held);
    // A tap that is over before the turn begins still holds the key for this one.
    down = held | pressed;

    look = waiting.look / static_cast<float>(turnsLeft);
    waiting.look -= look;
    wheel = std::exchange(waiting.wheel, 0);
}

} // namespace drennholt
