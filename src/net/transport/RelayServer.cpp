/*
 * Runs a relay behind an ENet host: network events become calls to the relay, and the relay's
 * messages and drops become ENet sends and disconnects. A connection's id is the index of its ENet
 * peer, and heardAt holds a time for those ids that the relay knows. Each round first sets the
 * time, advances the relay and twice a second looks for peers to drop, then handles events. A
 * refused or dropped peer may keep its slot for a while, and its events are ignored until it is
 * gone.
 */
#include "net/transport/RelayServer.h"

#include "engine/core/Log.h"
#include "engine/core/Utc.h"
#include "net/transport/EnetHost.h"

#include <array>
#include <system_error>
#include <unordered_map>

namespace drennholt {

namespace {

constexpr double kSweepInterval = 0.5;
/// More than the relay takes, so that it sees a message that is too long and can say so.
constexpr std::size_t kMaxIncomingBytes = 2 * protocol::kMaxBytesFromPeer;
/// Waiting to go to a peer that does not keep up.
constexpr std::size_t kMaxQueuedBytes = protocol::kMaxBytesFromRelay;
/// Connections beyond the bounds, so that a newcomer can be told that there is no space. One that is
/// refused holds its slot only until it has heard, or for this long.
constexpr std::size_t kSpareConnections = 64;
constexpr std::size_t kSpareConnectionsPerAddress = 4;
constexpr enet_uint32 kRefusalMilliseconds = 3000;

ServerAddress Readable(const ENetAddress& address) {
    std::array<char, sizeof "255.255.255.255"> text{};
    enet_address_get_host_ip(&address, text.data(), text.size());
    return {text.data(), address.port};
}

EnetHost Listen(const ServerSettings& settings) {
    const auto address = EnetHost::Resolve(settings.listen.host, settings.listen.port);
    if (!address)
        throw std::runtime_error(fmt::format("cannot listen on {}: no such address", settings.listen.Text()));
    try {
        // ENet takes at most 4,095 peers, which leaves room for 4,000 connections and the 64 spare
        // ones.
        return {&*address, settings.maxConnections + kSpareConnections, kMaxIncomingBytes};
    } catch (const std::system_error& error) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}: {}", settings.listen.Text(), error.what()));
    }
}

std::size_t QueuedBytes(ENetPeer& peer) {
    std::size_t bytes = 0;
    // The list node is the first member of a command, which the cast relies on. The command itself
    // is counted too, so that a mass of tiny messages also reaches the limit.
    for (ENetListIterator node = enet_list_begin(&peer.outgoingCommands);
         node != enet_list_end(&peer.outgoingCommands); node = enet_list_next(node))
        bytes += sizeof(ENetOutgoingCommand) + reinterpret_cast<ENetOutgoingCommand*>(node)->fragmentLength;
    return bytes;
}

} // namespace

class RelayServer::Backend final : public Referable, private RelayOutlet {
public:
    // Members are built in the order of their declaration: heardAt takes its size from host, so
    // host must stay ahead of it.
    explicit Backend(const ServerSettings& settings)
        : settings(settings), host(Listen(settings)), relay(*this, settings.relay),
          heardAt(host.Peers().size()) {
        // With 16 allowed from one address ENet accepts 20: the 17th to 20th are told that the
        // server is busy, and the 21st gets no answer.
        host->duplicatePeers = settings.maxConnectionsPerAddress + kSpareConnectionsPerAddress;
        relay.roomOpened.Connect(this, [](const SessionInfo& room) {
            LogInfo("Room \"{}\" opened in {}.", room.name, room.region);
        });
        relay.roomClosed.Connect(this, [](const SessionInfo& room) {
            LogInfo("Room \"{}\" closed in {}.", room.name, room.region);
        });
        relay.dropped.Connect(this, &Backend::LogDrop);
    }

    ServerAddress Address() const { return Readable(host->address); }

    void Run(const std::function<bool()>& stop) {
        host.Serve(
            [&] {
                BeginRound();
                return !stop();
            },
            [this](const ENetEvent& event) { Handle(event); });
        // No round follows that could repeat a disconnect, so HangUp sends each one once,
        // immediately.
        for (ENetPeer& peer : host.Peers())
            if (heardAt[peer.incomingPeerID])
                HangUp(peer, ShutdownReason::ServerStopped);
    }

private:
    void BeginRound() {
        now = MonotonicSeconds() - startedAt;
        relay.Advance(now);
        if (now < nextSweep)
            return;
        nextSweep = now + kSweepInterval;
        for (ENetPeer& peer : host.Peers())
            if (const char* complaint = ComplaintAbout(peer)) {
                LogDrop(peer.incomingPeerID, complaint);
                HangUp(peer, ShutdownReason::ConnectionLost);
            }
    }

    const char* ComplaintAbout(ENetPeer& peer) const {
        const std::optional<double> heard = heardAt[peer.incomingPeerID];
        if (!heard)
            return nullptr;
        // The smaller silence counts: a peer last heard 30 s ago that acknowledged a ping 1 s ago
        // is silent for 1 s. The next check catches one that acknowledges but sends nothing
        // itself.
        if (std::min(now - *heard, host.SecondsUnacknowledged(peer)) > protocol::kSilenceLimit)
            return "silence";
        if (now - *heard > settings.idleLimit)
            return "sending nothing";
        return QueuedBytes(peer) > kMaxQueuedBytes ? "falling too far behind" : nullptr;
    }

    void Handle(const ENetEvent& event) {
        const ConnectionId connection = event.peer->incomingPeerID;
        if (event.type == ENET_EVENT_TYPE_CONNECT)
            Greet(*event.peer);
        else if (!heardAt[connection])
            return; // One that was refused or dropped, on its way out.
        else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // Set before the relay gets the message, in case Received calls Drop, which clears it;
            // set afterwards, it would mark the dropped peer as known again.
            heardAt[connection] = now;
            relay.Received(connection, {event.packet->data, event.packet->dataLength});
        } else {
            Forget(connection);
        }
    }

    void Greet(ENetPeer& peer) {
        std::size_t& fromThere = perAddress[peer.address.host];
        if (known >= settings.maxConnections || fromThere >= settings.maxConnectionsPerAddress) {
            // The lookup above has made an entry; without this, addresses refused while the server
            // is full would pile up at zero.
            if (fromThere == 0)
                perAddress.erase(peer.address.host);
            enet_peer_timeout(&peer, 0, kRefusalMilliseconds, kRefusalMilliseconds);
            enet_peer_disconnect(&peer, static_cast<enet_uint32>(ShutdownReason::ServerBusy));
            return;
        }
        ++fromThere;
        ++known;
        heardAt[peer.incomingPeerID] = now;
        relay.Connected(peer.incomingPeerID);
    }

    void HangUp(ENetPeer& peer, ShutdownReason reason) {
        // An immediate disconnect raises no event on this side, so the counts and the relay are
        // brought up to date here.
        Forget(peer.incomingPeerID);
        enet_peer_disconnect_now(&peer, static_cast<enet_uint32>(reason));
    }

    void Forget(ConnectionId connection) {
        Unknow(connection);
        relay.Disconnected(connection);
    }

    /// Frees its share of the bounds.
    void Unknow(ConnectionId connection) {
        // Clearing and testing in one step makes a second call do nothing, so known and the
        // address count go down once for each connection.
        if (!std::exchange(heardAt[connection], std::nullopt))
            return;
        --known;
        const auto found = perAddress.find(host.Peers()[connection].address.host);
        if (found != perAddress.end() && --found->second == 0)
            perAddress.erase(found);
    }

    void LogDrop(ConnectionId connection, std::string_view offence) const {
        LogWarning("Dropped {} for {}.", Readable(host.Peers()[connection].address).host, offence);
    }

    void Send(std::span<const ConnectionId> connections, protocol::Delivery delivery,
              ByteView message) override {
        receivers.clear();
        for (const ConnectionId connection : connections)
            receivers.push_back(&host.Peers()[connection]);
        EnetHost::Send(receivers, delivery, message);
    }

    void Drop(ConnectionId connection, ShutdownReason reason) override {
        // ENet repeats this until the peer has heard it, or its own patience ends.
        Unknow(connection);
        // ENet discards what was still queued for the peer, and Handle ignores the disconnect
        // event that follows, so the relay gets no Disconnected for it.
        enet_peer_disconnect(&host.Peers()[connection], static_cast<enet_uint32>(reason));
    }

    const ServerSettings settings;
    EnetHost host;
    Relay relay;
    /// By connection; none for one that the relay does not know.
    std::vector<std::optional<double>> heardAt;
    // Equals the number of set entries in heardAt and the sum of perAddress.
    std::size_t known = 0;
    /// Known connections by IPv4 address.
    std::unordered_map<enet_uint32, std::size_t> perAddress;
    std::vector<ENetPeer*> receivers;
    double startedAt = MonotonicSeconds();
    double now = 0;
    double nextSweep = 0;
};

RelayServer::RelayServer(const ServerSettings& settings) : backend(std::make_unique<Backend>(settings)) {}

// Needs the complete Backend, which the header only declares.
RelayServer::~RelayServer() = default;

ServerAddress RelayServer::Address() const {
    return backend->Address();
}

void RelayServer::Run(const std::function<bool()>& stop) {
    backend->Run(stop);
}

} // namespace drennholt
