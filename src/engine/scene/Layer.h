#pragma once

#include <cstdint>
#include <initializer_list>

namespace drennholt {

/// One of 32 groups of objects that rays, cameras and sensors tell apart. The game names its own, from
/// `FirstFree` on.
enum class Layer : std::uint8_t {
    Default,
    /// Zone volumes live here: a ray skips it unless asked not to.
    IgnoreRaycast,
    Ragdoll,
    FirstFree,
};

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(Layer layer) : bits(1u << static_cast<int>(layer)) {}
    constexpr LayerMask(std::initializer_list<Layer> layers) {
        for (const Layer layer : layers)
            bits |= LayerMask(layer).bits;
    }

    static constexpr LayerMask All() { return LayerMask(~0u); }

    constexpr bool Contains(Layer layer) const { return (bits & LayerMask(layer).bits) != 0; }
    constexpr LayerMask With(LayerMask other) const { return LayerMask(bits | other.bits); }
    constexpr LayerMask Without(LayerMask other) const { return LayerMask(bits & ~other.bits); }
    bool operator==(const LayerMask&) const = default;

private:
    constexpr explicit LayerMask(std::uint32_t bits) : bits(bits) {}

    std::uint32_t bits = 0;
};

} // namespace drennholt
