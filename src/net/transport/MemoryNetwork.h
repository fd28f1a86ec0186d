#pragma once

#include "engine/core/Random.h"
#include "net/relay/Relay.h"
#include "net/transport/RelayLink.h"

#include <map>

namespace drennholt {

/// The weather on one way between a device and the relay.
struct LinkConditions {
    /// Seconds.
    double delay = 0;
    /// Up to so many seconds more, drawn for each message, so that unreliable ones overtake each other.
    double jitter = 0;
    /// From 0 to below 1. A reliable message that is lost is sent again a round trip later, and holds up
    /// those behind it.
    float loss = 0;
    /// The share of unreliable messages that arrive twice.
    float duplicates = 0;
};

/// The messages that have gone one way, without what UDP and ENet would add.
struct Traffic {
    std::size_t bytes = 0;
    std::size_t messages = 0;
};

/// A relay and the lines to it, in one process and on virtual time: the same seed gives the same losses.
/// It must outlive the devices that use it.
class MemoryNetwork final : private RelayOutlet {
public:
    /// One device's line, to be provided to it as its `RelayAccess`.
    class Line final : public RelayAccess, public std::enable_shared_from_this<Line> {
    public:
        Line(MemoryNetwork& network, LinkConditions conditions) : conditions(conditions), network(network) {}

        std::unique_ptr<RelayLink> Connect(const std::string& region) override;
        std::string DefaultRegion() const override { return "eu"; }

        LinkConditions conditions;
        /// Nothing gets through either way. Both ends give up after `protocol::kSilenceLimit`.
        bool isCut = false;
        /// A new link is turned away at once with this, as a server without space does.
        std::optional<ShutdownReason> refusal;
        Traffic up;
        Traffic down;
        /// Each message, as the device sends it and as it receives it.
        Signal<ByteView> sent;
        Signal<ByteView> received;

    private:
        MemoryNetwork& network;
    };

    explicit MemoryNetwork(std::uint64_t seed = 1, const RelaySettings& settings = {});
    ~MemoryNetwork();

    std::shared_ptr<Line> AddLine(LinkConditions conditions = {});

    /// Lets time pass. Call it once for each round of frames.
    void Step(double seconds);
    double Now() const { return now; }
    /// When every reliable message sent so far, either way, will have arrived; what the relay sends on of
    /// them goes out only as they arrive.
    double ReliableDue() const;

    Relay relay;

private:
    struct Connection;
    class Pipe;
    class Link;

    void Send(std::span<const ConnectionId> receivers, protocol::Delivery delivery,
              ByteView message) override;
    void Drop(ConnectionId id, ShutdownReason reason) override;
    /// False once the relay is done with it.
    bool Serve(ConnectionId id, Connection& connection);

    Random random;
    double now = 0;
    ConnectionId lastConnection = 0;
    std::map<ConnectionId, std::shared_ptr<Connection>> connections;
};

} // namespace drennholt
