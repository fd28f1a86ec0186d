#pragma once

#include "engine/navigation/NavPath.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>

namespace drennholt {

class NavRoute;

/// Walks its object, by its feet, over a navigation mesh, once a frame after the routines. It gives way to
/// other agents a little, and never leaves the mesh. A path is ready as soon as it is asked for.
///
/// It touches the object only while it walks. Anybody may move the object meanwhile: the agent goes on from
/// the mesh's nearest point, and glides over to it. Disabled, it forgets its path. While it is enabled, a
/// `RigidBody` on its object is carried along rather than simulated.
class NavAgent final : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    /// Enabled, and within `placementRadius` of a mesh.
    bool IsOnMesh();
    /// Puts the object on the nearest mesh point within `searchRadius`, at rest and with no path. With no
    /// such point it returns false and changes nothing. Works on a disabled agent too.
    bool Warp(Vec3 point, float searchRadius = kDefaultPlacementRadius);

    /// Heads for its own mesh's nearest point to `point`, however far off that is, or as near to it as it can
    /// get. Cheap enough to call every frame. False when the agent is not on a mesh.
    bool SetDestination(Vec3 point);
    /// Heads for the path's end. False for an invalid path, too.
    bool SetPath(const NavPath& path);
    /// Forgets the path and stands still.
    void ResetPath();
    /// From where the agent is, without setting off.
    NavPath FindPath(Vec3 to);

    /// It keeps its path after arriving.
    bool HasPath() const { return destination.has_value(); }
    /// The point as it was given; the object's own position when there is no path.
    Vec3 Destination() const;
    /// `Invalid` when there is no path.
    NavPath::Status PathStatus();
    /// Along the path to its end, which is on the mesh, and leaving height out. 0 when there is no path.
    float RemainingDistance();
    Vec3 Velocity() const { return velocity; }

    /// In metres a second. At 0 or less it stands still.
    float speed = 3.5f;
    /// Also for braking and cornering: with little of it, a fast agent swings wide and runs into walls.
    float acceleration = 8;
    /// In degrees a second. Only the body turns this slowly, not the course.
    float angularSpeed = 120;
    /// It stops once `RemainingDistance` is no more than this.
    float stoppingDistance = 0;
    /// Slows down in time to stop there; without it, it starts braking only then.
    bool autoBraking = true;
    /// Turns the object upright and the way that it is going.
    bool updateRotation = true;
    /// Halts it on the spot, keeping its path.
    bool isStopped = false;
    /// The room that it takes among other agents. Walls are kept off by the mesh.
    float radius = 0.4f;
    float placementRadius = kDefaultPlacementRadius;

private:
    friend class NavWorld;

    static constexpr float kDefaultPlacementRadius = 2;

    void OnEnable() override;
    void OnDisable() override;

    void FindPlace();
    void Walk(float seconds, Vec3 crowding);
    Vec3 WantedVelocity(float seconds, Vec3 crowding);
    void Stride(float seconds);

    std::unique_ptr<NavRoute> route;
    std::optional<Vec3> destination;
    Vec3 velocity{};
    /// Where the object was last seen or put: anywhere else, somebody has moved it.
    Vec3 knownPosition{};
};

} // namespace drennholt
