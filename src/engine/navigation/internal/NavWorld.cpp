#include "engine/navigation/internal/NavWorld.h"

#include "engine/navigation/NavAgent.h"
#include "engine/scene/Device.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

namespace {

/// How far apart two agents keep, as a share of their radii together.
constexpr float kPersonalSpace = 1.5f;
/// Squares this many apart along either axis never meet, for any floor that agents walk.
constexpr std::int64_t kSquaresAcross = std::int64_t{1} << 32;

} // namespace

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
    FileFootprints();
    for (std::size_t index = 0; index < agents.size(); ++index)
        agents[index]->Walk(seconds, agents[index]->HasPath() ? Crowding(index) : Vec3(0));
}

void NavWorld::FileFootprints() {
    float widest = 0;
    for (const Footprint& footprint : footprints)
        widest = std::max(widest, footprint.radius);
    squareSize = std::max(2 * widest * kPersonalSpace, 0.01f);
    for (auto& [square, filed] : squares)
        filed.clear();
    for (std::size_t index = 0; index < footprints.size(); ++index)
        squares[SquareOf(footprints[index].position)].push_back(index);
    std::erase_if(squares, [](const auto& square) { return square.second.empty(); });
}

std::int64_t NavWorld::SquareOf(Vec3 position) const {
    // Held well within the squares' range, however far off an agent has been put.
    constexpr auto kFarthest = static_cast<double>(kSquaresAcross) / 4;
    const auto along = [&](float coordinate) {
        if (std::isnan(coordinate))
            return std::int64_t{0};
        return static_cast<std::int64_t>(
            std::clamp(std::floor(static_cast<double>(coordinate) / squareSize), -kFarthest, kFarthest));
    };
    return along(position.x) * kSquaresAcross + along(position.z);
}

/// Away from the agents that are too close, up to length 1 for one in the very same place.
Vec3 NavWorld::Crowding(std::size_t agent) const {
    // Those near enough to matter stand in the nine squares round it; taken in the order they were
    // enabled, as everyone would be, so that the push is summed the same way.
    std::vector<std::size_t> near;
    const std::int64_t centre = SquareOf(footprints[agent].position);
    for (std::int64_t x = -1; x <= 1; ++x)
        for (std::int64_t z = -1; z <= 1; ++z)
            if (const auto filed = squares.find(centre + x * kSquaresAcross + z); filed != squares.end())
                near.insert(near.end(), filed->second.begin(), filed->second.end());
    std::ranges::sort(near);

    Vec3 push{};
    for (const std::size_t other : near) {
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
