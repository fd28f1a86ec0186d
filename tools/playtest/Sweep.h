#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// Begins the line that a playtest writes when a device logs an error that the scenario brought about on
/// purpose, followed by the error's text: the sweep passes over that error when it names a seed's first.
inline constexpr std::string_view kExpectedErrorMark = "expected error: ";

struct SweepSettings {
    std::string scenario;
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 1;
    /// How many seeds play at once, each in a process of its own.
    int jobs = 4;
    /// Wall-clock seconds that one seed may take before it is stopped and counted as failed.
    double timeout = 900;
    /// The scenario's own flags, passed on to each seed as they are.
    std::vector<std::string> flags;
};

/// Plays the scenario once for each seed, `jobs` at a time, and prints a line for every seed that failed,
/// with its first error, and a closing count. Gives 0 when every seed passed.
int Sweep(const SweepSettings& settings);

} // namespace drennholt
