#pragma once

#include "engine/navigation/NavQuery.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace drennholt {

class NavAgent;

/// A device's live meshes and agents. It walks the agents once a frame, in the order they were enabled.
class NavWorld : public Referable {
public:
    struct Nearest {
        NavQuery* mesh = nullptr;
        Vec3 point{};
    };

    NavWorld();

    std::optional<Nearest> FindNearest(Vec3 point, float radius) const;

    std::vector<NavQuery*> meshes;
    std::vector<NavAgent*> agents;

private:
    /// Where an agent stood when the frame's walking began.
    struct Footprint {
        Vec3 position{};
        float radius = 0;
    };

    void WalkAgents();
    /// Files the footprints by the square of the floor that each stands on, squares as wide as the most
    /// room that two agents keep between them, so that only the nine squares round an agent are looked at.
    void FileFootprints();
    std::int64_t SquareOf(Vec3 position) const;
    Vec3 Crowding(std::size_t agent) const;

    std::vector<Footprint> footprints;
    float squareSize = 1;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> squares;
};

} // namespace drennholt
