#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace drennholt {

/// Has a key click the button on its object, whenever that could be clicked. It works for a touch button
/// that the keyboard's player does not see.
class KeyShortcut : public Component {
public:
    explicit KeyShortcut(Key key) : key(key) {}

private:
    void OnFrame() override {
        if (!Controls().WasPressed(key))
            return;
        if (const Button* button = Object().Get<Button>(); button && button->IsInteractable())
            button->clicked();
    }

    Key key;
};

} // namespace drennholt
