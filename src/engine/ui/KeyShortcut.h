#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace drennholt {

/// Has a key click the button on its object, when a click could reach it: the key goes to what is on top, so
/// a pop-up or panel takes it from whatever it covers, and while a field is typed in no key does anything. It
/// works for a touch button that the keyboard's player does not see, where its place is not covered.
/// `Interface` hears the keys, and decides for every shortcut of a key before it clicks any.
class KeyShortcut : public Component {
public:
    explicit KeyShortcut(Key key) : key(key) {}

    const Key key;

private:
    void OnCreate() override;
};

} // namespace drennholt
