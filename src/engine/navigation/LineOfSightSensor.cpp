/*
 * Tells whether a collider can be seen, by trying its middle and then a point near its top. Each
 * must lie in view and have a clear line from the eye; the carrier and the target themselves do
 * not block it.
 */
#include "engine/navigation/LineOfSightSensor.h"

#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

/// How far up a collider its "top" is looked for: where a person's head would be.
constexpr float kHeadHeight = 0.9f;

} // namespace

bool LineOfSightSensor::InView(Vec3 direction) const {
    if (!aspect)
        return Angle(Object().Forward(), direction) <= fieldOfView / 2;
    const Vec3 local = glm::inverse(Object().Rotation()) * direction;
    // Half the picture's height at that depth: at 90 degrees and a depth of 2 it is 2, and an
    // aspect of 1.5 allows 3 to either side.
    const float high = local.z * std::tan(glm::radians(fieldOfView / 2));
    return local.z > 0 && std::abs(local.y) <= high && std::abs(local.x) <= high * *aspect;
}

bool LineOfSightSensor::Senses(const Collider& collider, const SceneObject& target,
                               const SceneObject& carrier) const {
    const Vec3 eye = Object().Position();
    const auto sees = [&](Vec3 point) {
        return InView(point - eye) &&
               !Linecast(eye, point, {blockingLayers, Triggers::Ignore, {&carrier, &target}});
    };
    const Bounds bounds = collider.WorldBounds();
    const Vec3 middle = bounds.Center();
    return sees(middle) || sees({middle.x, Lerp(bounds.min.y, bounds.max.y, kHeadHeight), middle.z});
}

} // namespace drennholt
