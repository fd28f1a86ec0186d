#include "engine/physics/internal/TriggerTracker.h"

#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/TellListeners.h"

namespace drennholt {

void TriggerTracker::NoteChanged(ColliderProxy& proxy) {
    if (!std::exchange(proxy.awaitingTriggers, true))
        changed.emplace_back(proxy);
}

void TriggerTracker::Forget(const Collider& collider) {
    std::erase_if(visits, [&](const Visit& visit) { return visit.Involves(collider); });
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

    for (const Visit& visit : std::exchange(ending, {}))
        End(visit);
    for (const Visit& visit : std::exchange(beginning, {}))
        Begin(visit);
}

void TriggerTracker::Compare(const ColliderProxy& proxy) {
    std::vector<Visit> found = VisitsOf(proxy);
    for (const Visit& visit : visits)
        if (visit.Involves(proxy.collider) && std::erase(found, visit) == 0 && visit.mover->IsLive())
            ending.push_back(visit);
    beginning.insert(beginning.end(), found.begin(), found.end());
}

std::vector<TriggerTracker::Visit> TriggerTracker::VisitsOf(const ColliderProxy& proxy) const {
    std::vector<Visit> found;
    world.VisitWithin(proxy.GetBounds(), [&](const ColliderProxy& other) {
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
    if (!visit.trigger || !visit.trigger->IsLive() || !visit.mover || std::ranges::count(visits, visit) > 0)
        return;
    visits.push_back(visit);
    TellListeners(visit.trigger->Object(), &TriggerListener::OnTriggerEnter, visit.mover);
}

void TriggerTracker::End(const Visit& visit) {
    if (std::erase(visits, visit) > 0)
        TellListeners(visit.trigger->Object(), &TriggerListener::OnTriggerExit, visit.mover);
}

} // namespace drennholt
