#pragma once

#include <array>
#include <cstdint>

namespace drennholt {

/// Knuth's subtractive generator. The contracts are drawn with it and not with the device's `Random`: what a
/// date gives must never change, since two devices on one account draw apart and merge slot by slot.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);

    std::int32_t NextSample();
    /// From 0 up to but not including 1.
    double NextFraction();

private:
    static constexpr int kLength = 55;
    static constexpr int kLag = 21;

    /// Counted from 1.
    std::array<std::int32_t, kLength + 1> table{};
    int next = 0;
    int lagged = kLag;
};

} // namespace drennholt
