/*
 * Keeps the result of the last sphere overlap and renews it on demand. A pulse folds colliders
 * into distinct objects, lets `Senses` turn some down and sorts the rest by distance; later calls
 * reuse that list and its order.
 */
#include "engine/navigation/RangeSensor.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Device.h"

namespace drennholt {

std::vector<SceneObject*> RangeSensor::Detections() {
    if (!IsLive())
        return {};
    if (Time().Now() - lastPulse >= interval)
        Pulse();

    // Targets may have gone or been switched off since the pulse. They are skipped, not erased, so
    // one that is switched on again reappears without a new pulse.
    std::vector<SceneObject*> present;
    for (const Ref<SceneObject>& target : detections)
        if (target && target->IsActive())
            present.push_back(target.Get());
    return present;
}

bool RangeSensor::Detects(const SceneObject& target) {
    return std::ranges::count(Detections(), &target) > 0;
}

void RangeSensor::Pulse() {
    lastPulse = Time().Now();
    detections.clear();

    const Vec3 eye = Object().Position();
    const SceneObject& carrier = Carrier();
    for (const Collider* collider : OverlapSphere(eye, range, {layers, triggers, {&carrier}})) {
        SceneObject* target = collider->Body() ? &collider->Body()->Object() : &collider->Object();
        // `Senses` is asked about a target's colliders until one passes, so a single refused
        // collider does not rule out the whole body.
        if (std::ranges::find(detections, target, &Ref<SceneObject>::Get) == detections.end() &&
            Senses(*collider, *target, carrier))
            detections.emplace_back(target);
    }
    std::ranges::stable_sort(detections, {}, [eye](const Ref<SceneObject>& target) {
        return DistanceSquared(target->Position(), eye);
    });
}

const SceneObject& RangeSensor::Carrier() const {
    for (const SceneObject* above = &Object(); above; above = above->Parent())
        if (above->Get<RigidBody>() || above->Get<CharacterController>())
            return *above;
    return Object();
}

} // namespace drennholt
