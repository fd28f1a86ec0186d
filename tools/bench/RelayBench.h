#pragma once

#include <string>

namespace drennholt {

struct RelayBenchOptions {
    /// Rounded down to full rooms.
    int players = 1000;
    /// For each of the two runs.
    double seconds = 5;
};

/// Has players in rooms of four stream 20 poses a second over loopback: through the server, and then through
/// a forwarder that only passes packets on. Returns one line of JSON: the share of poses that the server
/// delivered, the 99th percentile of their way from player to player, and its thread's processor time against
/// the forwarder's.
std::string MeasureRelay(const RelayBenchOptions& options);

} // namespace drennholt
