#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace drennholt {

/// Many players, in rooms of four, who stream poses from one socket and time those that come back.
class PoseCrowd {
public:
    static constexpr int kRoomSize = 4;

    enum class Host {
        Relay,
        /// It is told the room's number, in one reliable message, and nothing else.
        Forwarder,
    };

    struct Tally {
        std::size_t expected = 0;
        /// In seconds, one for each pose that arrived.
        std::vector<double> delays;
    };

    /// Returns when everyone is in a room. Throws if that takes too long.
    PoseCrowd(Host host, std::uint16_t port, int firstRoom, int rooms);
    ~PoseCrowd();

    Tally Stream(double seconds);

private:
    class Players;
    std::unique_ptr<Players> players;
};

} // namespace drennholt
