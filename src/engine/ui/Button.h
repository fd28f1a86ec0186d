#pragma once

#include "engine/ui/Control.h"

namespace drennholt {

class Button : public Control {
public:
    /// A pointer went down on the button and came up on it.
    Signal<> clicked;
    /// Just before `clicked`, with the point of the screen: for a label's links.
    Signal<Vec2> clickedAt;

private:
    void OnClick(const Pointer& pointer) override {
        clickedAt(pointer.onScreen);
        clicked();
    }
};

} // namespace drennholt
