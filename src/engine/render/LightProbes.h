#pragma once

#include "engine/render/SphericalHarmonics.h"

#include <vector>

namespace drennholt {

class LightBlockers;

struct LightProbe {
    Vec3 position{};
    SphericalHarmonics light;
    /// How much of that light comes from flickering lamps, from 0 to 1.
    float flickerShare = 0;
    /// Inside a wall, or outside every room.
    bool buried = false;
};

/// A grid of points through a place, at each of which the light is known.
class LightProbes {
public:
    LightProbes() = default;
    /// Unlit, and as close together as the size of `bounds` allows.
    explicit LightProbes(const Bounds& bounds);

    /// A blend of the probes around `point` that no wall hides from it.
    LightProbe Sample(Vec3 point, const LightBlockers& walls) const;

    /// Their light may be changed, but not their number or positions.
    std::vector<LightProbe> probes;

private:
    Vec3 spacing{1};
    glm::ivec3 counts{};
};

} // namespace drennholt
