#pragma once

#include <cstdint>
#include <string>

namespace drennholt {

struct TrafficBenchOptions {
    /// Of play in the level, once everyone is there.
    double seconds = 60;
    std::uint64_t seed = 1;
    /// Where the busiest player's bytes went, by message and object, in a table before the JSON.
    bool breakdown = false;
};

/// Four players, each a device of the real game with a bot at its controls, play one room through a server
/// on loopback, in real time and without voice: they open the portal to a level that holds twelve enemies
/// and fetch its loot. Returns one line of JSON: the bytes a second that the busiest player's link carried
/// each way, headers and all, and what there was to carry.
std::string MeasureTraffic(const TrafficBenchOptions& options);

} // namespace drennholt
