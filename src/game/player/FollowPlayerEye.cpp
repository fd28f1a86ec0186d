/*
 * Turns its object towards currentTarget in steps a tenth of a second apart, and waits while there
 * is no target.
 */
#include "game/player/FollowPlayerEye.h"

namespace drennholt {

namespace {

constexpr float kInterval = 0.1f;

} // namespace

Routine FollowPlayerEye::Follow() {
    for (;;) {
        co_await Until([this] { return static_cast<bool>(currentTarget); });
        const Quat facing = LookRotation(currentTarget->Position() - Object().Position());
        // At speed 45 a frame of 0.01 s covers 0.45 of the remaining turn; the clamp keeps long
        // frames from overshooting.
        Object().SetRotation(Lerp(Object().Rotation(), facing, Clamp01(rotationSpeed * Time().Delta())));
        co_await Seconds(kInterval);
    }
}

} // namespace drennholt
