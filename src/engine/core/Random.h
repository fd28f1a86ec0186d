#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <iterator>
#include <utility>

namespace drennholt {

/// A PCG32 generator: a seed gives the same numbers with every compiler and processor. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint32_t Next();
    std::uint64_t Next64();

    /// From `min` up to but not including `max`; `min` when the range is empty.
    int Range(int min, int max);
    float Range(float min, float max);

    /// From 0 up to but not including 1.
    float Value();
    bool Chance(float probability) { return Value() < probability; }
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

    /// `items` must not be empty.
    template <class Items>
    decltype(auto) Pick(Items& items) {
        return items[Range(0, static_cast<int>(std::size(items)))];
    }

    template <class Items>
    void Shuffle(Items& items) {
        for (int last = static_cast<int>(std::size(items)) - 1; last > 0; --last)
            std::swap(items[last], items[Range(0, last + 1)]);
    }

private:
    std::uint64_t state = 0;
};

/// A seed from the operating system, for a program's main function to hand in.
std::uint64_t SystemSeed();

} // namespace drennholt
