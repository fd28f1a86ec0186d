#pragma once

#include "engine/core/Math.h"

#include <span>

// A live component hears of what happens to its own object's colliders by also deriving from one of these.
// From inside any of the calls it may move, disable or destroy anything.

namespace drennholt {

class Collider;

/// On a trigger's object. Told after each fixed step's physics, every exit before any entry.
///
/// A trigger that is switched on reports whatever stands in it already; switched off, it forgets without a
/// word. A mover that is switched off stays in its volumes, and the difference is reported when it is
/// switched on again. One that is destroyed is forgotten without a word.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~TriggerListener() = default;
};

struct ContactPoint {
    Vec3 point{};
    /// Out of the other collider: up, for something that lies on a floor.
    Vec3 normal{};
};

/// On a rigid body's object. Told of each collider that the body touches, after every fixed step in which it
/// is in free motion and awake.
class ContactListener {
public:
    virtual void OnContact(Collider& other, std::span<const ContactPoint> points) = 0;

protected:
    ~ContactListener() = default;
};

/// On a character's object. Told at the end of a move, once of each collider that it ran into or stands on.
class CharacterListener {
public:
    virtual void OnCharacterHit(Collider& other, const ContactPoint& contact) = 0;

protected:
    ~CharacterListener() = default;
};

} // namespace drennholt
