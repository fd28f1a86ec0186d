/*
 * Drives one ENet socket for either end of the protocol. Pump sends what is queued, reads what has
 * arrived and passes each event to the handler; Serve repeats that in paced rounds for a server.
 * Send merely queues a message, so it leaves with the next Pump or Flush. Nothing here locks, so
 * calls on one host must not overlap.
 */
#include "net/transport/EnetHost.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace drennholt {

using protocol::Delivery;

namespace {

// Apart, so that poses and voice never wait behind a reliable message that was lost.
constexpr enet_uint8 kReliableChannel = 0;
constexpr enet_uint8 kUnreliableChannel = 1;
constexpr std::size_t kChannelCount = 2;

constexpr int kServerSocketBytes = 4 << 20;
constexpr enet_uint32 kIdlePingMilliseconds = 1000;
/// ENet's own limit is noticed only between ever longer resends, so our callers time silences themselves.
constexpr enet_uint32 kStuckMilliseconds = 20'000;
constexpr std::uint32_t kIdleRoundMilliseconds = 20;
constexpr std::chrono::milliseconds kShortestRound{1};
/// ENet stops reading at an empty or oversized datagram, and a stream of those must not starve the rest.
constexpr int kMostReadsPerPump = 64;

// Pump calls this before the handler sees the connection, so a handler can still set its own
// timeout, as the relay server does for a newcomer it refuses.
void Tune(ENetPeer& peer) {
    // The throttle would drop poses and voice whenever the round trip wavers.
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
    enet_peer_ping_interval(&peer, kIdlePingMilliseconds);
    // With equal bounds the number of resends no longer matters, just the 20 seconds; 0 keeps
    // ENet's default for that number.
    enet_peer_timeout(&peer, 0, kStuckMilliseconds, kStuckMilliseconds);
}

} // namespace

EnetHost::EnetHost(const ENetAddress* listenAt, std::size_t maxConnections, std::size_t maxIncomingBytes) {
    static const bool initialised = enet_initialize() == 0;
    if (initialised)
        host.reset(enet_host_create(listenAt, maxConnections, kChannelCount, 0, 0));
    if (!host)
        throw std::system_error(errno, std::generic_category());

    host->maximumPacketSize = maxIncomingBytes;
    host->maximumWaitingData = 2 * maxIncomingBytes;
    if (maxConnections > 1) {
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBytes);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBytes);
    }
}

std::optional<ENetAddress> EnetHost::Resolve(const std::string& host, std::uint16_t port) {
    ENetAddress address{.port = port};
    if (enet_address_set_host_ip(&address, host.c_str()) == 0 ||
        enet_address_set_host(&address, host.c_str()) == 0)
        return address;
    return std::nullopt;
}

ENetPeer* EnetHost::Connect(const ENetAddress& address) {
    return enet_host_connect(host.get(), &address, kChannelCount, 0);
}

bool EnetHost::Pump(const Handler& handler) {
    for (int reads = 0; reads < kMostReadsPerPump; ++reads) {
        ENetEvent event;
        int found = enet_host_service(host.get(), &event, 0);
        // Asked before the handlers run, so that datagrams arriving during the last batch wait for
        // the next call instead of prolonging this one.
        const bool more = WaitUntilReadable(0);
        for (; found > 0; found = enet_host_check_events(host.get(), &event)) {
            const std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)> packet(event.packet,
                                                                                     &enet_packet_destroy);
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                Tune(*event.peer);
            handler(event);
        }
        if (!more)
            return true;
    }
    return false;
}

void EnetHost::Serve(const std::function<bool()>& beginRound, const Handler& handler) {
    while (true) {
        WaitUntilReadable(kIdleRoundMilliseconds);
        const auto start = std::chrono::steady_clock::now();
        if (!beginRound())
            return;
        const bool caughtUp = Pump(handler);
        Flush();
        // A round that took 0.3 ms sleeps for the other 0.7; one that left datagrams unread goes
        // straight on.
        if (caughtUp)
            std::this_thread::sleep_until(start + kShortestRound);
    }
}

void EnetHost::Send(std::span<ENetPeer* const> receivers, Delivery delivery, ByteView message) {
    const bool reliable = delivery == Delivery::Reliable;
    ENetPacket* packet = enet_packet_create(
        message.data(), message.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet)
        throw std::bad_alloc();
    for (ENetPeer* receiver : receivers)
        enet_peer_send(receiver, reliable ? kReliableChannel : kUnreliableChannel, packet);
    // Each peer that accepts the packet adds a reference, and ENet frees it with the last one.
    // With no receivers, or none connected, the count stays 0 and it must be freed here.
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

double EnetHost::SecondsUnacknowledged(const ENetPeer& peer) const {
    // Both times are in milliseconds, and serviceTime stands still between calls, so the result is
    // as of the last Pump or Flush.
    return (host->serviceTime - peer.lastReceiveTime) / 1000.0;
}

bool EnetHost::WaitUntilReadable(std::uint32_t milliseconds) const {
    // With the interrupt flag a signal ends the wait early without an error; like a timeout it
    // counts as not readable, and Serve goes on to ask beginRound.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    return enet_socket_wait(host->socket, &condition, milliseconds) == 0 &&
           (condition & ENET_SOCKET_WAIT_RECEIVE);
}

} // namespace drennholt
