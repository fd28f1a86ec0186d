#include "engine/navigation/LineOfSightSensor.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

/// How far up a collider its "top" is looked for: where a person's head would be.
constexpr float kHeadHeight = 0.9f;

} // namespace

bool LineOfSightSensor::Senses(const Collider& collider, const SceneObject& target,
                               const SceneObject& carrier) const {
    const Vec3 eye = Object().Position();
    const auto sees = [&](Vec3 point) {
        return Angle(Object().Forward(), point - eye) <= fieldOfView / 2 &&
               !Linecast(eye, point, {blockingLayers, Triggers::Ignore, {&carrier, &target}});
    };
    const Bounds bounds = collider.WorldBounds();
    const Vec3 middle = bounds.Center();
    return sees(middle) || sees({middle.x, Lerp(bounds.min.y, bounds.max.y, kHeadHeight), middle.z});
}

} // namespace drennholt
