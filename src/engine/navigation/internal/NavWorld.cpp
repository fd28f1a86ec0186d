#include "engine/navigation/internal/NavWorld.h"

#include "engine/navigation/NavAgent.h"
#include "engine/scene/Device.h"

namespace drennholt {

NavWorld::NavWorld() {
    Device::Current().On(Stage::Navigation).Connect(this, &NavWorld::WalkAgents);
}

std::optional<NavWorld::Nearest> NavWorld::FindNearest(Vec3 point, float radius) const {
    std::optional<Nearest> nearest;
    for (NavQuery* mesh : meshes) {
        if (const auto found = mesh->NearestPoint(point, radius)) {
            nearest = {mesh, *found};
            radius = Distance(point, *found);
        }
    }
    return nearest;
}

void NavWorld::WalkAgents() {
    const float seconds = Time().Delta();
    if (seconds <= 0)
        return;
    footprints.clear();
    for (const NavAgent* agent : agents)
        footprints.push_back({agent->Object().Position(), agent->radius});
    for (std::size_t index = 0; index < agents.size(); ++index)
        agents[index]->Walk(seconds, agents[index]->HasPath() ? Crowding(index) : Vec3(0));
}

/// Away from the agents that are too close, up to length 1 for one in the very same place.
Vec3 NavWorld::Crowding(std::size_t agent) const {
    constexpr float kPersonalSpace = 1.5f;

    Vec3 push{};
    for (std::size_t other = 0; other < footprints.size(); ++other) {
        const Vec3 away = footprints[agent].position - footprints[other].position;
        const float space = (footprints[agent].radius + footprints[other].radius) * kPersonalSpace;
        if (other == agent || LengthSquared(away) >= space * space)
            continue;
        const Vec3 direction = Normalized(Horizontal(away));
        const Vec3 tieBreak = Normalized(kRight + kForward) * (other < agent ? 1.0f : -1.0f);
        push += (direction == Vec3(0) ? tieBreak : direction) * (1 - Length(away) / space);
    }
    return push;
}

} // namespace drennholt
