#include "engine/navigation/NavAgent.h"

#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/NavRoute.h"
#include "engine/navigation/internal/NavWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// It brakes for a point this far past its stopping distance, so as to be sure of getting there.
constexpr float kArrivalMargin = 0.005f;
/// A stride cut shorter than this has run into the mesh's edge; less is rounding.
constexpr float kBlockedDistance = 0.001f;
/// Crowding bends an agent's course by no more than this, as a slope, and less within `kCrowdingFade` of its
/// next corner. So it always gets through a door, and to its goal.
constexpr float kMostSwerve = 0.8f;
constexpr float kCrowdingFade = 1;

} // namespace

NavAgent::NavAgent() = default;

NavAgent::~NavAgent() = default;

bool NavAgent::IsOnMesh() {
    if (IsLive() && (!route || !route->HasMesh() || Object().Position() != knownPosition))
        FindPlace();
    return route != nullptr;
}

bool NavAgent::Warp(Vec3 point, float searchRadius) {
    const auto nearest = Service<NavWorld>().FindNearest(point, searchRadius);
    if (!nearest)
        return false;
    route.reset();
    ResetPath();
    Object().SetPosition(nearest->point);
    return true;
}

bool NavAgent::SetDestination(Vec3 point) {
    if (!std::isfinite(LengthSquared(point)) || !IsOnMesh())
        return false;
    destination = point;
    route->Aim(point);
    return true;
}

bool NavAgent::SetPath(const NavPath& path) {
    return !path.corners.empty() && SetDestination(path.corners.back());
}

void NavAgent::ResetPath() {
    destination.reset();
    velocity = {};
    if (route && route->HasMesh())
        route->Clear();
}

NavPath NavAgent::FindPath(Vec3 to) {
    return IsOnMesh() ? FindNavPath(route->Position(), to) : NavPath{};
}

Vec3 NavAgent::Destination() const {
    return destination.value_or(Object().Position());
}

NavPath::Status NavAgent::PathStatus() {
    if (!HasPath() || !IsOnMesh())
        return NavPath::Status::Invalid;
    return route->IsComplete() ? NavPath::Status::Complete : NavPath::Status::Partial;
}

float NavAgent::RemainingDistance() {
    return HasPath() && IsOnMesh() ? route->RemainingDistance() : 0;
}

void NavAgent::OnEnable() {
    Service<NavWorld>().agents.push_back(this);
    if (auto* body = Object().Get<RigidBody>())
        body->SetDriven(true);
}

void NavAgent::OnDisable() {
    std::erase(Service<NavWorld>().agents, this);
    route.reset();
    ResetPath();
    if (auto* body = Object().Get<RigidBody>())
        body->SetDriven(false);
}

void NavAgent::FindPlace() {
    knownPosition = Object().Position();
    const auto nearest = Service<NavWorld>().FindNearest(knownPosition, placementRadius);
    route = nearest ? std::make_unique<NavRoute>(*nearest->mesh, nearest->point) : nullptr;
    if (!route)
        ResetPath();
    else if (destination)
        route->Aim(*destination);
}

void NavAgent::Walk(float seconds, Vec3 crowding) {
    if (!HasPath() || !IsOnMesh() || isStopped || speed <= 0) {
        velocity = {};
        return;
    }
    const Vec3 wanted = WantedVelocity(seconds, crowding);
    velocity = MoveTowards(velocity, wanted, std::max(acceleration, 0.0f) * seconds);
    if (velocity == Vec3(0))
        return;

    if (updateRotation)
        Object().SetRotation(
            RotateTowards(Object().Rotation(), LookRotation(velocity), angularSpeed * seconds));
    Stride(seconds);
}

Vec3 NavAgent::WantedVelocity(float seconds, Vec3 crowding) {
    const Vec3 toCorner = Horizontal(route->NextCorner() - route->Position());
    const Vec3 ahead = Normalized(toCorner);

    // Somebody dead ahead is passed on the right.
    const Vec3 right = glm::cross(kUp, ahead);
    const float sideways = glm::dot(crowding, right);
    const float swerve =
        std::min(Length(crowding) * 2, kMostSwerve) * Clamp01(Length(toCorner) / kCrowdingFade);
    const Vec3 course = Normalized(ahead + right * (sideways < 0 ? -swerve : swerve));

    // The way is never shorter than the straight line, which spares measuring it until the end is near.
    const float braking = std::max(acceleration, 0.0f);
    const float beeline = Length(Horizontal(route->End() - route->Position()));
    if (2 * braking * (beeline - stoppingDistance - speed * seconds) > speed * speed)
        return course * speed;

    const float left = route->RemainingDistance() - stoppingDistance;
    if (left <= 0)
        return {};
    if (!autoBraking)
        return course * speed;
    // The speed from which whole frames of braking cover just what is left.
    const float halfFrame = braking * seconds / 2;
    const float reach = left + std::min(kArrivalMargin, stoppingDistance);
    const float stoppable = std::sqrt(halfFrame * halfFrame + 2 * braking * reach) - halfFrame;
    return course * std::min({speed, stoppable, reach / seconds});
}

void NavAgent::Stride(float seconds) {
    const Vec3 from = route->Position();
    const Vec3 offMesh = MoveTowards(knownPosition - from, Vec3(0), speed * seconds);
    route->MoveTo(from + velocity * seconds);

    const Vec3 stride = Horizontal(route->Position() - from);
    if (Distance(stride, velocity * seconds) > kBlockedDistance)
        velocity = stride / seconds;
    Object().SetPosition(route->Position() + offMesh);
    knownPosition = Object().Position();
}

} // namespace drennholt
