#pragma once

#include "net/protocol/Messages.h"

#include <enet/enet.h>

#include <functional>
#include <memory>
#include <optional>

// Only for the sources that speak ENet: no other header includes this one.

namespace drennholt {

/// One UDP socket with its connections, set up as both ends of our protocol want it.
class EnetHost {
public:
    using Handler = std::function<void(const ENetEvent&)>;

    /// Without an address it only makes connections. Throws `std::system_error`.
    EnetHost(const ENetAddress* listenAt, std::size_t maxConnections, std::size_t maxIncomingBytes);

    /// May take seconds for a name.
    static std::optional<ENetAddress> Resolve(const std::string& host, std::uint16_t port);

    ENetHost* operator->() const { return host.get(); }
    std::span<ENetPeer> Peers() const { return {host->peers, host->peerCount}; }

    /// None when every connection is in use.
    ENetPeer* Connect(const ENetAddress& address);
    /// Hands over all that has arrived, without waiting. A packet is good only inside the handler. False if
    /// it had to stop with datagrams unread.
    bool Pump(const Handler& handler);
    void Flush() { enet_host_flush(host.get()); }

    /// A server's loop, until `beginRound` says no more. A round comes at most once a millisecond, because
    /// answering many datagrams together costs half of answering each.
    void Serve(const std::function<bool()>& beginRound, const Handler& handler);

    /// One copy of the message serves them all.
    static void Send(std::span<ENetPeer* const> receivers, protocol::Delivery delivery, ByteView message);

    /// Since the peer last acknowledged anything. ENet pings an idle one, so this rises only when it is gone.
    double SecondsUnacknowledged(const ENetPeer& peer) const;

private:
    bool WaitUntilReadable(std::uint32_t milliseconds) const;

    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> host{nullptr, &enet_host_destroy};
};

} // namespace drennholt
