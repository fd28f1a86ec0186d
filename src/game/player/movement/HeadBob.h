#pragma once

#include "game/player/movement/Gait.h"
#include "game/player/movement/GroundType.h"

namespace drennholt {

/// The rise and fall of the eyes with each step. It stays where it is when the feet stop.
class HeadBob {
public:
    void Advance(Gait gait, const GroundType& ground, float seconds);
    float Height() const;

    // Radians a second, and metres either way.
    float walkBobSpeed = 14;
    float walkBobAmount = 0.05f;
    float sprintBobSpeed = 18;
    float sprintBobAmount = 0.1f;
    float crouchBobSpeed = 8;
    float crouchBobAmount = 0.025f;

private:
    void Swing(float speed, float wantedAmount, float seconds);

    float phase = 0;
    float amount = 0;
};

} // namespace drennholt
