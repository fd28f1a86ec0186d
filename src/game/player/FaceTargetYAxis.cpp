/*
 * Runs an endless routine that turns the object towards its target in steps, and waits while there
 * is none.
 */
#include "game/player/FaceTargetYAxis.h"

#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr float kTurnSpeed = 50;
constexpr float kInterval = 0.1f;

} // namespace

Routine FaceTargetYAxis::Face() {
    for (;;) {
        co_await Until([this] { return static_cast<bool>(targetTransform); });
        const Vec3 direction = Normalized(Horizontal(targetTransform->Position() - Object().Position()));
        // A target straight above or below gives no direction. The blend uses the frame's time:
        // 0.01 seconds turns halfway, 0.02 or more the whole way.
        if (direction != Vec3(0))
            Object().SetRotation(
                Lerp(Object().Rotation(), LookRotation(direction), Clamp01(kTurnSpeed * Time().Delta())));
        co_await Seconds(kInterval);
    }
}

} // namespace drennholt
