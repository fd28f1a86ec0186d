#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <array>

namespace drennholt {

/// The light that reaches a point, by the way that a surface there faces, to the second order.
struct SphericalHarmonics {
    void Clear() { *this = {}; }
    void AddAmbientLight(Color color);
    /// `direction` is towards the light, and of length 1. With none, the light comes evenly from all around.
    void AddDirectionalLight(Vec3 direction, Color color, float intensity);
    void AddLinearLight(Vec3 direction, Vec3 light);
    void Add(const SphericalHarmonics& other, float weight);

    /// Linear, and never negative.
    Vec3 Evaluate(Vec3 normal) const;
    Vec3 Average() const { return coefficients[0]; }

    /// Of 1, x, y, z, xy, yz, zx, 3zz - 1 and xx - yy.
    std::array<Vec3, 9> coefficients{};
};

} // namespace drennholt
