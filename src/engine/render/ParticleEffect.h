#pragma once

#include "engine/core/DataNode.h"
#include "engine/render/Material.h"

#include <array>
#include <vector>

namespace drennholt {

/// One particle at one moment, measured from its source with y up.
struct Particle {
    Vec3 position{};
    Vec2 size{};
    /// Turned in the plane of the picture.
    float angle = 0;
    Color color;

    /// From its centre, with y up: the top left, then clockwise.
    std::array<Vec2, 4> Corners() const;
};

/// Smoke, sparks or confetti. Where each particle is follows from the time alone, so nothing is stepped, and
/// an effect costs nothing until it is drawn. A pair of numbers is a range to choose from.
struct ParticleEffect {
    /// From assets/data/particles.yaml, which has the fields below. Throws `AssetError`.
    static std::shared_ptr<const ParticleEffect> Load(std::string_view name);
    static ParticleEffect From(const DataNode& node);

    /// Those alive `age` seconds after the start, if none was given off later than `stoppedAt`.
    std::vector<Particle> At(double age, std::uint32_t seed, double stoppedAt = kInfinity) const;

    /// In the file, "puff: true" makes its texture a soft cloud, and "icon: gold" that icon.
    std::shared_ptr<const Material> material;

    /// So many at the start, and then `rate` a second for `duration` seconds.
    int burst = 0;
    float rate = 0;
    float duration = kInfinity;
    Vec2 life{1};

    /// The size of the box around the source in which they start.
    Vec3 area{};
    /// They leave upwards, or up to this many degrees off.
    float spread = 20;
    Vec2 speed{1};
    /// Downwards; negative for what rises.
    float gravity = 0;
    /// How fast the air takes their speed, a second.
    float drag = 0;

    /// At birth; it has grown `growth` times by death.
    Vec2 size{0.1f};
    float growth = 1;
    /// Height over width.
    float aspect = 1;
    /// At most, in degrees a second: in the picture's plane, and end over end.
    float spin = 0;
    float tumble = 0;

    /// Each takes one of these, and has been multiplied by `endTint` by its death.
    std::vector<Color> colors{kWhite};
    Color endTint = kWhite;
    /// The shares of its life over which it comes and goes.
    float fadeIn = 0;
    float fadeOut = 0.3f;
};

} // namespace drennholt
