#pragma once

#include <string>

namespace drennholt {

/// Looks all round from each of the tour's places, flashlight on, off screen at 1280x720. Returns one line of
/// JSON: the median milliseconds a frame of the worst place on each quality, and the process's peak memory.
/// Only the stops whose names contain `only` are visited.
std::string MeasureFrames(const std::string& only);

} // namespace drennholt
