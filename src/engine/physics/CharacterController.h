#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace drennholt {

/// Where a character was stopped in its last move.
struct CharacterContacts {
    bool below = false;
    bool sides = false;
    bool above = false;
};

/// An upright capsule that walks. It has no gravity or inertia of its own: it goes where `Move` asks, as far
/// as there is room. Rays hit it and triggers notice it wherever its object is put, so a copy that follows
/// the network needs no moves. It ignores the object's scale, and the colliders below the object.
class CharacterController final : public Collider {
public:
    explicit CharacterController(float radius = 0.5f, float height = 2, Vec3 center = {})
        : radius(radius), height(height), center(center) {}

    float Radius() const { return radius; }
    /// From tip to tip; below twice the radius it is a sphere.
    float Height() const { return height; }
    Vec3 Center() const { return center; }
    /// For crouching. If it grows into the floor, the next move lifts it out.
    void Resize(float newHeight, Vec3 newCenter);
    /// Whether it would have the headroom for that height, with its feet where they are.
    bool HasRoomFor(float newHeight) const;

    /// Slides along walls, walks up steps and slopes, keeps to the ground down them, and slips down what is
    /// too steep. No motion is too long: it never passes through anything. Does nothing while it is off.
    CharacterContacts Move(Vec3 motion);

    /// Whether the last move ended on something, though it may be too steep to stay on.
    bool IsGrounded() const { return contacts.below; }
    /// What came of the last move, in metres a second.
    Vec3 Velocity() const { return velocity; }
    /// For a character that moves in fixed steps: add this to a camera's position, and it glides between
    /// the last two steps at any frame rate.
    Vec3 SmoothingOffset() const;

    Shape WorldShape() const override { return WorldCapsule(); }

    /// The steepest ground that it walks up, in degrees.
    float slopeLimit = 45;
    /// The highest ledge that it walks up.
    float stepOffset = 0.3f;
    /// The layers on which scenery stands for bodies moved by hand, such as things that walk. It walks out of
    /// one of them that pins it against a wall or in a corner, as out of another character or a body that is
    /// not kinematic. Out of walls and doors it is only ever pushed, and it never walks deeper into them.
    LayerMask bodyLayers;

private:
    bool IsCharacter() const override { return true; }
    Capsule WorldCapsule() const;

    float radius;
    float height;
    Vec3 center;

    CharacterContacts contacts;
    Vec3 velocity{};
    /// Where and when the last move ended.
    Vec3 arrival{};
    std::int64_t arrivalStep = -1;
};

} // namespace drennholt
