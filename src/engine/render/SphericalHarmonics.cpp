/*
 * Gathers light into nine terms of direction and reads it back for a surface's normal. The cosine
 * law is worked in as a directed light is added, so `Evaluate` is a plain sum, and whole sets can
 * be scaled and added term by term.
 */
#include "engine/render/SphericalHarmonics.h"

#include "engine/render/Shading.h"

namespace drennholt {

namespace {

using Terms = std::array<float, 9>;

/// What each term takes of a light, once it is spread by the cosine law.
constexpr Terms kCosineLobe{1.0f / 4,   1.0f / 2,   1.0f / 2,  1.0f / 2,  15.0f / 16,
                            15.0f / 16, 15.0f / 16, 5.0f / 64, 15.0f / 64};

Terms TermsOf(Vec3 d) {
    return {1,
            d.x,
            d.y,
            d.z,
            d.x * d.y,
            d.y * d.z,
            d.z * d.x,
            3 * d.z * d.z - LengthSquared(d),
            d.x * d.x - d.y * d.y};
}

} // namespace

void SphericalHarmonics::AddAmbientLight(Color color) {
    coefficients[0] += ToLinear(color);
}

void SphericalHarmonics::AddDirectionalLight(Vec3 direction, Color color, float intensity) {
    AddLinearLight(direction, ToLinear(color) * intensity);
}

// With a zero direction only the first term is left, and it takes a quarter of the light.
void SphericalHarmonics::AddLinearLight(Vec3 direction, Vec3 light) {
    const Terms terms = TermsOf(direction);
    for (std::size_t term = 0; term < terms.size(); ++term)
        coefficients[term] += light * (terms[term] * kCosineLobe[term]);
}

void SphericalHarmonics::Add(const SphericalHarmonics& other, float weight) {
    for (std::size_t term = 0; term < coefficients.size(); ++term)
        coefficients[term] += other.coefficients[term] * weight;
}

Vec3 SphericalHarmonics::Evaluate(Vec3 normal) const {
    const Terms terms = TermsOf(normal);
    Vec3 light{};
    for (std::size_t term = 0; term < terms.size(); ++term)
        light += coefficients[term] * terms[term];
    // Nine terms only come near the cosine law: about 122 degrees away from a lone light of 1, the
    // sum dips to about -0.04.
    return glm::max(light, 0.0f);
}

} // namespace drennholt
