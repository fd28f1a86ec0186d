/*
 * Simulates the lines between devices and a relay on a virtual clock. Each connection has a pipe
 * each way, which stamps a message with its arrival time when it is sent and gives it out once the
 * clock has got there. The clock moves in Step, which advances the relay and feeds it what has
 * come up; its answers enter the down pipes, where a link's Receive picks them up. Losses and
 * delays come from one generator, so a repeatable run also needs the same order of calls.
 */
#include "net/transport/MemoryNetwork.h"

#include <algorithm>

namespace drennholt {

using protocol::Delivery;

/// One direction of a connection.
class MemoryNetwork::Pipe {
public:
    Pipe(MemoryNetwork& network, Line& line, Traffic& traffic)
        : network(network), line(line), traffic(traffic), lastOpenAt(network.now) {}

    void Send(Delivery delivery, ByteView message) {
        // Counted as sent: a lost message counts, and one that arrives twice counts once.
        traffic.bytes += message.size();
        ++traffic.messages;
        const Bytes bytes(message.begin(), message.end());
        // A cut does not lose a reliable message: it stays queued until TakeArrived finds the line
        // open again.
        if (delivery == Delivery::Reliable) {
            underWay.emplace(ReliableArrival(), bytes);
            return;
        }
        if (line.isCut || network.random.Chance(line.conditions.loss))
            return;
        underWay.emplace(network.now + Crossing(), bytes);
        if (network.random.Chance(line.conditions.duplicates))
            underWay.emplace(network.now + Crossing(), bytes);
    }

    double LastReliableArrival() const { return lastReliableArrival; }

    /// Behind everything reliable.
    void SendEnd(ShutdownReason reason) {
        if (!end)
            end = {ReliableArrival(), reason};
    }

    std::vector<Bytes> TakeArrived() {
        std::vector<Bytes> arrived;
        if (line.isCut)
            return arrived;
        lastOpenAt = network.now;
        while (!underWay.empty() && underWay.begin()->first <= network.now)
            arrived.push_back(std::move(underWay.extract(underWay.begin()).mapped()));
        return arrived;
    }

    /// The sender has hung up, or the line has been cut for too long.
    std::optional<ShutdownReason> Ended() const {
        if (network.now - lastOpenAt > protocol::kSilenceLimit)
            return ShutdownReason::ConnectionLost;
        // Compared with the last TakeArrived on an open line, not with now, so the end is not
        // reported before the messages ahead of it have been taken.
        if (end && end->arrival <= lastOpenAt)
            return end->reason;
        return std::nullopt;
    }

private:
    struct End {
        double arrival;
        ShutdownReason reason;
    };

    double Crossing() { return line.conditions.delay + line.conditions.jitter * network.random.Value(); }

    double ReliableArrival() {
        constexpr double kLeastResendWait = 0.02;
        double arrival = network.now + Crossing();
        // Each loss costs a round trip of at least 0.02 s. With a delay of 0.05, no jitter and one
        // loss, a message sent at 1.00 arrives at 1.15, and one sent at 1.01 without a loss is
        // held back from 1.06 to 1.15. The loss must stay below 1 for the loop to end.
        while (network.random.Chance(line.conditions.loss))
            arrival += std::max(Crossing() + Crossing(), kLeastResendWait);
        return lastReliableArrival = std::max(lastReliableArrival, arrival);
    }

    MemoryNetwork& network;
    Line& line;
    Traffic& traffic;
    /// By arrival; those that arrive together keep their order.
    std::multimap<double, Bytes> underWay;
    std::optional<End> end;
    double lastReliableArrival = 0;
    double lastOpenAt;
};

// Held by the network and by the device's link: after the network has erased it, the link can
// still take the last messages and the end. The pipes refer to the line, so it is kept alive here.
struct MemoryNetwork::Connection {
    Connection(MemoryNetwork& network, std::shared_ptr<Line> line)
        : line(line), up(network, *line, line->up), down(network, *line, line->down) {}

    std::shared_ptr<Line> line;
    Pipe up;
    Pipe down;
};

class MemoryNetwork::Link final : public RelayLink {
public:
    explicit Link(std::shared_ptr<Connection> connection) : connection(std::move(connection)) {}
    ~Link() override { Close(); }

    void Send(Delivery delivery, ByteView message) override {
        connection->line->sent(message);
        connection->up.Send(delivery, message);
    }
    void Close() override { connection->up.SendEnd(ShutdownReason::Ok); }
    std::optional<ShutdownReason> Ended() const override { return ending; }

    std::vector<Bytes> Receive() override {
        if (ending)
            return {};
        std::vector<Bytes> arrived = connection->down.TakeArrived();
        for (const Bytes& message : arrived)
            connection->line->received(message);
        reached |= !arrived.empty();
        // Asked after taking the messages, so the last batch is returned by the same call that
        // records the ending.
        ending = connection->down.Ended();
        if (ending == ShutdownReason::ConnectionLost && !reached)
            ending = ShutdownReason::ServerUnreachable;
        return arrived;
    }

private:
    std::shared_ptr<Connection> connection;
    std::optional<ShutdownReason> ending;
    bool reached = false;
};

std::unique_ptr<RelayLink> MemoryNetwork::Line::Connect(const std::string& /*region*/) {
    const auto connection = std::make_shared<Connection>(network, shared_from_this());
    // Registered before the relay hears of it, because Send and Drop look the id up with at, which
    // throws for an unknown one.
    network.connections.emplace(++network.lastConnection, connection);
    if (refusal)
        connection->down.SendEnd(*refusal);
    else
        network.relay.Connected(network.lastConnection);
    return std::make_unique<Link>(connection);
}

MemoryNetwork::MemoryNetwork(std::uint64_t seed, const RelaySettings& settings)
    : relay(*this, settings), random(seed) {}

MemoryNetwork::~MemoryNetwork() = default;

std::shared_ptr<MemoryNetwork::Line> MemoryNetwork::AddLine(LinkConditions conditions) {
    return std::make_shared<Line>(*this, conditions);
}

void MemoryNetwork::Step(double seconds) {
    now += seconds;
    relay.Advance(now);
    for (auto entry = connections.begin(); entry != connections.end();)
        entry = Serve(entry->first, *entry->second) ? std::next(entry) : connections.erase(entry);
}

double MemoryNetwork::ReliableDue() const {
    double due = now;
    for (const auto& [id, connection] : connections)
        due = std::max({due, connection->up.LastReliableArrival(), connection->down.LastReliableArrival()});
    return due;
}

bool MemoryNetwork::Serve(ConnectionId id, Connection& connection) {
    // What came before a hang-up reaches the relay first. The end then goes back down with the
    // same reason, unless Drop has already set one, since the first end stays.
    for (const Bytes& message : connection.up.TakeArrived())
        relay.Received(id, message);
    const auto ending = connection.up.Ended();
    if (!ending)
        return true;
    relay.Disconnected(id);
    connection.down.SendEnd(*ending);
    return false;
}

void MemoryNetwork::Send(std::span<const ConnectionId> receivers, Delivery delivery, ByteView message) {
    for (const ConnectionId id : receivers)
        connections.at(id)->down.Send(delivery, message);
}

void MemoryNetwork::Drop(ConnectionId id, ShutdownReason reason) {
    connections.at(id)->down.SendEnd(reason);
}

} // namespace drennholt
