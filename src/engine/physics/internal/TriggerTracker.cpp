/*
 * Turns moved colliders into enter and exit calls on trigger listeners. `NoteChanged` queues a
 * proxy, and `Update` compares the overlaps of each queued one with the visits on record.
 * Differences wait in `ending` and `beginning` until all comparing is done, so no listener runs in
 * the middle of it. `Begin`, `End` and `Forget` change both entries of a visit together.
 */
#include "engine/physics/internal/TriggerTracker.h"

#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/TellListeners.h"

namespace drennholt {

void TriggerTracker::NoteChanged(ColliderProxy& proxy) {
    // `exchange` gives back the old flag, so a proxy that changes several times before an `Update`
    // is queued once.
    if (!std::exchange(proxy.awaitingTriggers, true))
        changed.emplace_back(proxy);
}

void TriggerTracker::Forget(const Collider& collider) {
    const auto own = visits.find(&collider);
    if (own == visits.end())
        return;
    for (const Visit& visit : own->second) {
        const Collider* other = visit.trigger == &collider ? visit.mover.Get() : visit.trigger.Get();
        // Erasing another key of an unordered map leaves `own` valid, so its own entry can go
        // last.
        if (const auto theirs = visits.find(other); theirs != visits.end() && other) {
            std::erase(theirs->second, visit);
            if (theirs->second.empty())
                visits.erase(theirs);
        }
    }
    visits.erase(own);
}

void TriggerTracker::Update() {
    world.CatchUp();
    for (const Ref<ColliderProxy>& proxy : changed) {
        if (proxy) {
            proxy->awaitingTriggers = false;
            Compare(*proxy);
        }
    }
    changed.clear();

    // The loops run over lists already taken out of the members, which leaves the members empty
    // while listeners run. Exits are told before entries.
    for (const Visit& visit : std::exchange(ending, {}))
        End(visit);
    for (const Visit& visit : std::exchange(beginning, {}))
        Begin(visit);
}

void TriggerTracker::Compare(const ColliderProxy& proxy) {
    // With A and B on record and B and C found, B is struck from `found`, C is left to begin, and
    // A is a candidate for ending.
    std::vector<Visit> found = VisitsOf(proxy);
    for (const Visit& visit : VisitsInvolving(proxy.collider))
        if (std::erase(found, visit) == 0 && visit.mover->IsLive())
            ending.push_back(visit);
    beginning.insert(beginning.end(), found.begin(), found.end());
}

std::vector<TriggerTracker::Visit> TriggerTracker::VisitsOf(const ColliderProxy& proxy) const {
    std::vector<Visit> found;
    world.VisitWithin(proxy.GetBounds(), [&](const ColliderProxy& other) {
        // A proxy that is a trigger takes that role, and the other must then be a mover; otherwise
        // the roles are swapped.
        Collider& trigger = proxy.collider.IsTrigger() ? proxy.collider : other.collider;
        Collider& mover = proxy.collider.IsTrigger() ? other.collider : proxy.collider;
        if (trigger.IsTrigger() && mover.IsMover() && trigger.Meets(mover) &&
            Overlaps(proxy.GetShape(), other.GetShape()))
            found.push_back({trigger, mover});
    });
    return found;
}

// A change is listed twice when both sides have moved, and an earlier listener may have done away with
// either.

void TriggerTracker::Begin(const Visit& visit) {
    if (!visit.trigger || !visit.trigger->IsLive() || !visit.mover ||
        std::ranges::count(VisitsInvolving(*visit.trigger), visit) > 0)
        return;
    // Recorded before the listeners are told, so a `Forget` during the call finds the visit.
    visits[visit.trigger.Get()].push_back(visit);
    visits[visit.mover.Get()].push_back(visit);
    TellListeners(visit.trigger->Object(), &TriggerListener::OnTriggerEnter, visit.mover);
}

void TriggerTracker::End(const Visit& visit) {
    bool known = false;
    for (const Collider* collider : {visit.trigger.Get(), visit.mover.Get()})
        if (const auto own = visits.find(collider); own != visits.end() && collider) {
            // `known` stands last so that the erase runs for both colliders. A visit listed twice
            // is known only the first time, so its exit is told once.
            known = std::erase(own->second, visit) > 0 || known;
            if (own->second.empty())
                visits.erase(own);
        }
    if (known)
        TellListeners(visit.trigger->Object(), &TriggerListener::OnTriggerExit, visit.mover);
}

// Refers to the stored list itself, so the result must not be kept across a `Begin`, `End` or
// `Forget`.
const std::vector<TriggerTracker::Visit>& TriggerTracker::VisitsInvolving(const Collider& collider) const {
    static const std::vector<Visit> kNone;
    const auto own = visits.find(&collider);
    return own == visits.end() ? kNone : own->second;
}

} // namespace drennholt
