#pragma once

#include <string>

namespace drennholt {

/// Builds each level, for the first time in the process, while a camera in the lab is drawn off screen at
/// 1280x720 on Low. Returns one line of JSON: the most milliseconds that one took, from `Generate` until it
/// was complete and lit, and the longest frame of any, from then to its clearing. Only the levels whose names
/// contain `only` are built.
std::string MeasureLevels(const std::string& only);

} // namespace drennholt
