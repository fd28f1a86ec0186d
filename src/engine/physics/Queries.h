#pragma once

#include "engine/physics/Collider.h"

#include <array>
#include <optional>
#include <vector>

// Questions about the current device's live colliders, as they stand at this very moment. A ray ignores a
// collider that it starts in. Directions need not be unit vectors; one without length hits nothing.

namespace drennholt {

enum class Triggers { Hit, Ignore };

struct QueryFilter {
    LayerMask layers = LayerMask::All().Without(Layer::IgnoreRaycast);
    Triggers triggers = Triggers::Hit;
    /// Colliders at or below these objects are passed over.
    std::array<const SceneObject*, 3> ignored{};

    /// Everything that can be bumped into, on any layer.
    static QueryFilter Solids(std::array<const SceneObject*, 3> ignored = {}) {
        return {LayerMask::All(), Triggers::Ignore, ignored};
    }

    bool Passes(const Collider& collider) const;
};

struct RayHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

/// No ray goes further than this.
inline constexpr float kLongestRay = 2000;

std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float distance = kLongestRay,
                              const QueryFilter& filter = {});
/// One hit a collider, nearest first.
std::vector<RayHit> RaycastAll(Vec3 origin, Vec3 direction, float distance = kLongestRay,
                               const QueryFilter& filter = {});
std::optional<RayHit> Linecast(Vec3 from, Vec3 to, const QueryFilter& filter = {});
/// A ray with thickness. The hit's distance is how far the sphere's centre got.
std::optional<RayHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                 const QueryFilter& filter = {});

/// The colliders that touch the shape or lie within it, oldest object first. For what a collider touches,
/// itself included, give its `WorldShape()`.
std::vector<Collider*> Overlap(const Shape& shape, const QueryFilter& filter = {});

inline std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const QueryFilter& filter = {}) {
    return Overlap(Capsule{center, center, radius}, filter);
}

/// Whether a capsule collider, moved by `offset`, would be stuck in scenery that it bumps into. Lying on it,
/// or a hair's breadth in, is not being stuck.
bool IsStuckInScenery(const Collider& capsule, Vec3 offset = {});

inline std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation,
                                         const QueryFilter& filter = {}) {
    return Overlap(Box{center, halfSize, rotation}, filter);
}

} // namespace drennholt
