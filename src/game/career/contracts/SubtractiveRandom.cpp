/*
 * Fills a table from the seed, stirs it, and then makes each sample by subtracting one entry from
 * another and storing the result back. The sequence depends on the seed and the number of calls
 * alone, so any change to the arithmetic changes every draw.
 */
#include "game/career/contracts/SubtractiveRandom.h"

#include "engine/core/Math.h"

#include <cstdlib>

namespace drennholt {

namespace {

constexpr std::int32_t kModulus = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kGoldenRatioDigits = 161'803'398;
constexpr int kWarmUpRounds = 4;
constexpr int kWarmUpLag = 30;

/// A large seed puts a negative number in the table, and then differences overflow. They are meant to wrap.
std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} - b);
}

std::int32_t Lifted(std::int32_t value) {
    return value < 0 ? value + kModulus : value;
}

} // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // Widened first, because the magnitude of the lowest seed does not fit 32 bits. It saturates
    // to 2147483647, which makes this entry -1985680249.
    std::int32_t previous = kGoldenRatioDigits - SaturateToInt(std::abs(std::int64_t{seed}));
    std::int32_t current = 1;
    table[kLength] = previous;
    for (int step = 1; step < kLength; ++step) {
        // 21 and 55 share no factor, so the steps 21, 42, 8 and so on reach each place from 1 to
        // 54 once.
        std::int32_t& entry = table[kLag * step % kLength];
        entry = current;
        current = Lifted(WrappingDifference(previous, current));
        previous = entry;
    }

    for (int round = 0; round < kWarmUpRounds; ++round)
        for (int index = 1; index <= kLength; ++index)
            table[index] =
                Lifted(WrappingDifference(table[index], table[1 + (index + kWarmUpLag) % kLength]));
}

std::int32_t SubtractiveRandom::NextSample() {
    next = next % kLength + 1;
    lagged = lagged % kLength + 1;
    // The cap keeps a sample below the modulus, and so `NextFraction` below 1.
    table[next] = Lifted(std::min(WrappingDifference(table[next], table[lagged]), kModulus - 1));
    return table[next];
}

double SubtractiveRandom::NextFraction() {
    return NextSample() * (1.0 / kModulus);
}

} // namespace drennholt
