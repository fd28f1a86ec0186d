#pragma once

#include "net/relay/Relay.h"
#include "net/transport/ServerAddress.h"

#include <functional>
#include <memory>

namespace drennholt {

struct ServerSettings {
    /// Port 0 takes any that is free.
    ServerAddress listen{.host = "0.0.0.0"};
    /// A datagram costs its headers, of 40 bytes and more, whatever it carries, and a frame of the game
    /// spreads the moments that the players report.
    RelaySettings relay{.longestGathering = 0.02};
    /// Together at most 4,000. Beyond either a newcomer is told `ShutdownReason::ServerBusy`. Players
    /// behind one address (a household, a LAN) share its bound.
    std::size_t maxConnections = 2048;
    std::size_t maxConnectionsPerAddress = 16;
    /// Seconds for which a peer may send nothing of ours, however its transport keeps the line alive. More
    /// than a loading player goes without.
    double idleLimit = protocol::kLongestStall + protocol::kSilenceLimit;
};

/// A relay on a UDP port. It logs rooms and dropped peers.
class RelayServer {
public:
    /// Throws `std::runtime_error`, with a message for the host, if it cannot listen there.
    explicit RelayServer(const ServerSettings& settings);
    ~RelayServer();

    ServerAddress Address() const;

    /// Serves on the calling thread. `stop` is asked many times a second; then every peer is told.
    void Run(const std::function<bool()>& stop);

private:
    class Backend;
    std::unique_ptr<Backend> backend;
};

} // namespace drennholt
