/*
 * Moves an upright capsule through the world and remembers how each move ended. `Move` lets a
 * `CharacterMove` work out the path, stores the result, places the object and only then tells the
 * listeners. The stored ground contact feeds the next move, and the stored arrival feeds the
 * camera smoothing.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/Queries.h"
#include "engine/physics/internal/CharacterMove.h"
#include "engine/physics/internal/TellListeners.h"
#include "engine/scene/Device.h"

namespace drennholt {

void CharacterController::Resize(float newHeight, Vec3 newCenter) {
    height = newHeight;
    center = newCenter;
    Reshape();
}

bool CharacterController::HasRoomFor(float newHeight) const {
    // Slimmer, so that the floor and a wall that it leans on do not count.
    constexpr float kAllowance = 0.01f;

    // The lower end of the segment stays put and only the upper end rises: with radius 0.5, a
    // height of 2 gives a segment 1 long.
    const Vec3 hips = WorldCapsule().a;
    const Capsule grown{hips, hips + kUp * std::max(newHeight - 2 * radius, 0.0f), radius - kAllowance};
    return std::ranges::none_of(Overlap(grown, QueryFilter::Solids({&Object()})),
                                [this](const Collider* other) { return Meets(*other); });
}

CharacterContacts CharacterController::Move(Vec3 motion) {
    // A motion that is NaN or infinite is dropped too, and the contacts of the move before stay as
    // they were.
    if (!IsLive() || !std::isfinite(LengthSquared(motion)))
        return {};

    CharacterMove move(*this, WorldCapsule());
    move.Run(motion, contacts.below);

    contacts = move.Contacts();
    velocity = Time().Delta() > 0 ? move.Walked() / Time().Delta() : Vec3(0);
    if (move.Displacement() != Vec3(0))
        Object().SetPosition(Object().Position() + move.Displacement());
    arrival = Object().Position();
    // -1 marks a move made outside the fixed step, which gets no smoothing.
    arrivalStep = Time().InFixedStep() ? Time().FixedSteps() : -1;

    for (const CharacterMove::Touch& touch : move.Touches())
        TellListeners(Object(), &CharacterListener::OnCharacterHit, touch.collider, touch.contact);
    return move.Contacts();
}

Vec3 CharacterController::SmoothingOffset() const {
    if (arrivalStep != Time().FixedSteps() || arrival != Object().Position())
        return {};
    // At a blend of 0.25 this is three quarters of a step back along the last move.
    return velocity * Clock::kFixedStep * (Time().FixedBlend() - 1);
}

Capsule CharacterController::WorldCapsule() const {
    return Capsule::Around(Object().Position() + Object().Rotation() * center, kUp, radius, height);
}

} // namespace drennholt
