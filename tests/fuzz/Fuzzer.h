#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Each fuzzer defines these two. Given files instead of flags, its program runs just those, to repeat a
// failure.

namespace drennholt {

/// Valid inputs to start from. They are made at run time, so they never fall behind the format.
std::vector<std::vector<std::uint8_t>> FuzzSeeds();

/// A crash, a leak or an exception that gets out is a failure.
void Fuzz(std::span<const std::uint8_t> input);

} // namespace drennholt
