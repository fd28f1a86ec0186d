#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Widget.h"

namespace drennholt {

/// Shows its object only while the player uses one scheme: touch controls for touch, key hints for the
/// keyboard. The object stays active, so the game is free to switch it on and off for reasons of its own.
class ShownFor : public Widget {
public:
    explicit ShownFor(InputScheme scheme) : scheme(scheme) {}

    InputScheme scheme;

private:
    bool HidesObject() const override { return Controls().Scheme() != scheme; }
};

} // namespace drennholt
