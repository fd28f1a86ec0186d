#pragma once

#include "engine/scene/Routine.h"

namespace drennholt {

class FirstPersonController;

/// Shows the owner their own body as it falls, and keeps their head out of their eyes while they live.
class DeathCamera {
public:
    explicit DeathCamera(FirstPersonController& character) : character(character) {}

    /// For the character's life.
    Routine Watch();
    /// Each frame, after the body has moved.
    void Turn() const;

private:
    FirstPersonController& character;
};

} // namespace drennholt
