#pragma once

#include "engine/physics/CharacterController.h"
#include "engine/physics/Listeners.h"
#include "engine/physics/internal/Surroundings.h"

#include <span>
#include <vector>

namespace drennholt {

/// Works out one move of a character: out of whatever it is stuck in, up, along, and down. Every change of
/// place is a sweep, which is why it cannot pass through anything.
class CharacterMove {
public:
    struct Touch {
        Ref<Collider> collider;
        ContactPoint contact;
    };

    CharacterMove(const CharacterController& character, const Capsule& start);

    void Run(Vec3 motion, bool wasGrounded);

    Vec3 Displacement() const { return progress.position; }
    /// The displacement without being pushed out of things.
    Vec3 Walked() const { return progress.position - freedAt; }
    CharacterContacts Contacts() const { return progress.contacts; }
    std::span<const Touch> Touches() const { return progress.touches; }

private:
    using Hit = Surroundings::Hit;

    /// All that is taken back when an attempt comes to nothing.
    struct Progress {
        /// Of the centre of the capsule's lower end, from where it started.
        Vec3 position{};
        CharacterContacts contacts;
        std::vector<Touch> touches;
    };

    /// Pushed back against the way that it means to go only when that frees it.
    void GetFree(Vec3 motion);
    void Walk(Vec3 motion, bool mayStep);
    void SlideAlong(Vec3 motion);
    bool StepUp(Vec3 motion);
    void Fall(float distance);
    void KeepToGround(float reach);

    /// Goes as far as it can, sliding along everything alike, until `stopsAt` says that a hit ends it.
    template <class StopsAt>
    void Slide(Vec3 motion, StopsAt stopsAt);
    std::optional<Hit> Advance(Vec3 motion);
    void NoteTouch(const Hit& hit);

    bool IsWalkable(Vec3 normal) const { return normal.y >= leastWalkableY; }
    bool GivesFooting(const Hit& hit);
    float GroundHeight();
    Capsule Here() const { return capsule.Moved(progress.position); }

    Vec3 origin;
    Capsule capsule;
    float stepOffset;
    float leastWalkableY;
    LayerMask bodyLayers;
    Surroundings surroundings;
    Progress progress;
    Vec3 freedAt{};
};

} // namespace drennholt
