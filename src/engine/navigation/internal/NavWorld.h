#pragma once

#include "engine/navigation/NavQuery.h"

#include <optional>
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
    Vec3 Crowding(std::size_t agent) const;

    std::vector<Footprint> footprints;
};

} // namespace drennholt
