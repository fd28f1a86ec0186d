/*
 * Produces a repeatable number sequence from 64 bits of state. Every draw of a `Random` goes
 * through `Next`, so the order and number of calls decide all later results.
 */
#include "engine/core/Random.h"

#include <bit>
#include <random>

namespace drennholt {

Random::Random(std::uint64_t seed) {
    Next();
    state += seed;
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005u + 1442695040888963407u;
    // The output comes from the old state, whose top five bits choose a rotation of 0 to 31.
    return std::rotr(static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27), static_cast<int>(old >> 59));
}

std::uint64_t Random::Next64() {
    const std::uint64_t high = Next();
    return high << 32 | Next();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    const auto count = static_cast<std::uint32_t>(std::int64_t{max} - min);

    // Draws below this would make the low results a little likelier than the rest.
    const std::uint32_t lowestFair = -count % count;
    std::uint32_t draw = Next();
    // For a count of 10, `lowestFair` is 6: refusing 0 to 5 leaves 4294967290 draws, a multiple of
    // 10.
    while (draw < lowestFair)
        draw = Next();
    return static_cast<int>(std::int64_t{min} + draw % count);
}

float Random::Range(float min, float max) {
    return max <= min ? min : Lerp(min, max, Value());
}

float Random::Value() {
    return static_cast<float>(Next() >> 8) * 0x1p-24f;
}

namespace {

template <glm::length_t N>
glm::vec<N, float> InsideUnitBall(Random& random) {
    glm::vec<N, float> point{};
    // Points in the corners are redrawn, which keeps the spread even but makes the number of draws
    // vary.
    do {
        for (int axis = 0; axis < N; ++axis)
            point[axis] = random.Range(-1.0f, 1.0f);
    } while (LengthSquared(point) > 1);
    return point;
}

} // namespace

Vec2 Random::InsideUnitCircle() {
    return InsideUnitBall<2>(*this);
}
Vec3 Random::InsideUnitSphere() {
    return InsideUnitBall<3>(*this);
}

std::uint64_t SystemSeed() {
    std::random_device source;
    return std::uniform_int_distribution<std::uint64_t>()(source);
}

} // namespace drennholt
