/*
 * Keeps a sine wave for the eyes: `Advance` chooses its speed and amount by gait, and `Height`
 * reads it. The ground has a say only in a sprint.
 */
#include "game/player/movement/HeadBob.h"

#include "engine/core/Math.h"

namespace drennholt {

namespace {

/// In metres a second: a change of gait must not jolt the picture.
constexpr float kAmountChangeRate = 0.4f;

} // namespace

void HeadBob::Advance(Gait gait, const GroundType& ground, float seconds) {
    if (gait == Gait::Crouch)
        Swing(crouchBobSpeed, crouchBobAmount, seconds);
    else if (gait == Gait::Walk)
        Swing(walkBobSpeed, walkBobAmount, seconds);
    else
        Swing(ground.sprintBobSpeed.value_or(sprintBobSpeed),
              ground.sprintBobAmount.value_or(sprintBobAmount), seconds);
}

float HeadBob::Height() const {
    return std::sin(phase) * amount;
}

void HeadBob::Swing(float speed, float wantedAmount, float seconds) {
    // Wrapped at a full turn, which leaves the sine as it was and the phase small enough to stay
    // precise.
    phase = std::fmod(phase + speed * seconds, 2 * kPi);
    // From 0.05 to 0.1 takes an eighth of a second.
    amount = MoveTowards(amount, wantedAmount, kAmountChangeRate * seconds);
}

} // namespace drennholt
