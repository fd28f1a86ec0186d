#pragma once

#include <string>

namespace drennholt {

/// Four players in a room, on one line in this process, stand spread through Level 0 as the portal built it,
/// too tough to fall, with twelve enemies, drawn in turn from the kinds that have templates, and forty items.
/// Times the step of the device that holds them all, which is never drawn; then the same with four times the
/// enemies and items. Returns one line of JSON: the mean milliseconds of a step in each, and how many players
/// were still up at the end of each.
std::string MeasureSimulation();

} // namespace drennholt
