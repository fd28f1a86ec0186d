/*
 * Casts and overlaps work in two stages: the physics world offers colliders near the path or
 * bounds, then the filter and an exact shape test decide. Every cast ends up in CastAll, which
 * promises no order, so its callers sort the hits or keep the nearest. IsStuckInScenery asks
 * Surroundings instead.
 */
#include "engine/physics/Queries.h"

#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/Surroundings.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

template <class OnHit>
void CastAll(Vec3 origin, float radius, Vec3 direction, float distance, const QueryFilter& filter,
             OnHit onHit) {
    const float reach = std::min(distance, kLongestRay);
    const Vec3 motion = Normalized(direction) * reach;
    // Written this way round, the test also turns away a NaN distance, which std::min lets
    // through.
    if (!(reach > 0) || motion == Vec3(0))
        return;
    Service<PhysicsWorld>().VisitAlong(origin, radius, motion, [&](const ColliderProxy& proxy) {
        if (!filter.Passes(proxy.collider))
            return;
        // The motion is as long as the reach, so a fraction of 0.25 with a reach of 40 is a
        // distance of 10.
        if (const auto hit = Cast(proxy.GetShape(), origin, radius, motion))
            onHit(RayHit{&proxy.collider, hit->point, hit->normal, hit->fraction * reach});
    });
}

} // namespace

bool QueryFilter::Passes(const Collider& collider) const {
    const SceneObject& object = collider.Object();
    // Null entries in the ignored list are skipped, so the default list excludes nothing.
    return layers.Contains(object.GetLayer()) && (triggers == Triggers::Hit || !collider.IsTrigger()) &&
           std::ranges::none_of(ignored,
                                [&](const SceneObject* root) { return root && object.IsWithin(*root); });
}

std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
    return SphereCast(origin, 0, direction, distance, filter);
}

std::vector<RayHit> RaycastAll(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
    std::vector<RayHit> hits;
    CastAll(origin, 0, direction, distance, filter, [&](const RayHit& hit) { hits.push_back(hit); });
    std::ranges::stable_sort(hits, {}, &RayHit::distance);
    return hits;
}

std::optional<RayHit> Linecast(Vec3 from, Vec3 to, const QueryFilter& filter) {
    // Two equal points give no direction and so no hit, and a line longer than kLongestRay is cut
    // short there.
    return Raycast(from, to - from, Distance(from, to), filter);
}

std::optional<RayHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                 const QueryFilter& filter) {
    std::optional<RayHit> nearest;
    CastAll(origin, radius, direction, distance, filter, [&](const RayHit& hit) {
        if (!nearest || hit.distance < nearest->distance)
            nearest = hit;
    });
    return nearest;
}

std::vector<Collider*> Overlap(const Shape& shape, const QueryFilter& filter) {
    std::vector<Collider*> found;
    Service<PhysicsWorld>().VisitWithin(BoundsOf(shape), [&](const ColliderProxy& proxy) {
        if (filter.Passes(proxy.collider) && Overlaps(shape, proxy.GetShape()))
            found.push_back(&proxy.collider);
    });
    // Sorting by id keeps the broad phase's order out of the result, except among colliders of one
    // object.
    std::ranges::stable_sort(found, {}, [](const Collider* collider) { return collider->Object().Id(); });
    return found;
}

bool IsStuckInScenery(const Collider& capsule, Vec3 offset) {
    // Anything but a capsule throws here; a sphere collider passes, being a capsule without
    // length.
    const Capsule shape = std::get<Capsule>(capsule.WorldShape()).Moved(offset);
    const Vec3 origin = Lerp(shape.a, shape.b, 0.5f);
    Surroundings scenery(capsule, origin, Surroundings::Of::Scenery);
    // Surroundings was built around this origin, so the capsule has to be given relative to it.
    return !scenery.WaysOut(shape.Moved(-origin)).empty();
}

} // namespace drennholt
