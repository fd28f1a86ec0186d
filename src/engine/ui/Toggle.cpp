/*
 * Signals only real changes of its state, and shows the state at layout through the mark's alpha.
 */
#include "engine/ui/Toggle.h"

namespace drennholt {

void Toggle::SetOn(bool value) {
    if (std::exchange(on, value) != value)
        valueChanged(value);
}

void Toggle::Arrange(LayoutBox& /*box*/) {
    if (mark)
        mark->alpha = on ? 1 : 0;
}

} // namespace drennholt
