#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace drennholt {

/// A button that holds a key down for as long as it is pressed.
class KeyButton : public Button {
public:
    explicit KeyButton(Key key) : key(key) {}

    const Key key;

private:
    void OnPress(const Pointer& /*pointer*/) override { Controls().HoldKey(key); }
    void OnRelease() override { Controls().ReleaseKey(key); }
};

} // namespace drennholt
