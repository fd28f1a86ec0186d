#include "engine/navigation/internal/NavRoute.h"

#include <glm/gtc/type_ptr.hpp>

#include <array>

namespace drennholt {

namespace {

/// A dragged end keeps to its old side of a pillar, so the way is searched afresh once it has gone this far.
constexpr float kReplanDistance = 2;
/// The nearest point to something far off the mesh is dear to find, and hardly moves with it.
constexpr float kAimTolerancePerMetre = 0.05f;
constexpr float kSamePoint = 0.01f;
constexpr float kShortcutReach = 20;

float LevelDistance(Vec3 from, Vec3 to) {
    return Length(Horizontal(to - from));
}

} // namespace

NavRoute::NavRoute(NavQuery& mesh, Vec3 start) : mesh(mesh) {
    const NavQuery::Place place = mesh.NearestPlace(start, kInfinity).value();
    corridor.init(NavQuery::kLongestCorridor + 1);
    corridor.reset(place.polygon, &place.point.x);
    nextCorner = place.point;
}

Vec3 NavRoute::Position() const {
    return glm::make_vec3(corridor.getPos());
}

Vec3 NavRoute::End() const {
    return glm::make_vec3(corridor.getTarget());
}

void NavRoute::MoveTo(Vec3 point) {
    corridor.movePosition(&point.x, mesh->search.get(), mesh->filter.get());
    LookAhead();
}

void NavRoute::Aim(Vec3 destination) {
    if (plannedGoal && Distance(destination, aimedAt) <= aimTolerance)
        return;
    const auto nearest = mesh->NearestPlace(destination, kInfinity);
    if (!nearest)
        return;
    const NavQuery::Place goal = mesh->NearestInReach(corridor.getFirstPoly(), *nearest);
    aimedAt = destination;
    aimTolerance = LevelDistance(destination, goal.point) * kAimTolerancePerMetre;

    const bool reachesGoal = DragEndTo(goal) || Plan(goal);
    complete = reachesGoal && goal.polygon == nearest->polygon;
    distanceBeyondCorner.reset();
    LookAhead();
}

void NavRoute::Clear() {
    nextCorner = Position();
    corridor.reset(corridor.getFirstPoly(), &nextCorner.x);
    plannedGoal.reset();
    complete = true;
    distanceBeyondCorner.reset();
}

float NavRoute::RemainingDistance() {
    if (!distanceBeyondCorner) {
        const std::span polygons(corridor.getPath(), corridor.getPathCount());
        const std::vector<Vec3> corners = mesh->CornersOf(polygons, Position(), End());
        float length = 0;
        for (std::size_t corner = 1; corner < corners.size(); ++corner)
            length += LevelDistance(corners[corner - 1], corners[corner]);
        distanceBeyondCorner = std::max(length - LevelDistance(Position(), nextCorner), 0.0f);
    }
    return LevelDistance(Position(), nextCorner) + *distanceBeyondCorner;
}

bool NavRoute::DragEndTo(const NavQuery::Place& goal) {
    if (!plannedGoal || Distance(goal.point, *plannedGoal) > kReplanDistance)
        return false;
    corridor.moveTargetPosition(&goal.point.x, mesh->search.get(), mesh->filter.get());
    return corridor.getLastPoly() == goal.polygon && LevelDistance(End(), goal.point) < kSamePoint;
}

bool NavRoute::Plan(const NavQuery::Place& goal) {
    const NavQuery::Corridor found = mesh->FindCorridor({corridor.getFirstPoly(), Position()}, goal);
    corridor.setCorridor(&found.end.x, found.polygons.data(), static_cast<int>(found.polygons.size()));
    plannedGoal = goal.point;
    return found.complete;
}

void NavRoute::LookAhead() {
    // The first of these is the position itself, and the next may be a corner that it is standing on.
    constexpr int kCorners = 4;
    std::array<Vec3, kCorners> corners{};
    std::array<unsigned char, kCorners> flags{};
    std::array<dtPolyRef, kCorners> polygons{};
    const auto findCorners = [&] {
        return corridor.findCorners(&corners[0].x, flags.data(), polygons.data(), kCorners,
                                    mesh->search.get(), mesh->filter.get());
    };

    int count = findCorners();
    if (count > 0 && corners[0] == nextCorner)
        return;
    if (count > 1) {
        // The search takes some corners that are not in the way.
        corridor.optimizePathVisibility(&corners[1].x, kShortcutReach, mesh->search.get(),
                                        mesh->filter.get());
        count = findCorners();
    }
    nextCorner = count > 0 ? corners[0] : End();
    distanceBeyondCorner.reset();
}

} // namespace drennholt
