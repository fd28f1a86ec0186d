#include "fuzz/Fuzzer.h"
#include "fuzz/Recording.h"

#include <set>

namespace drennholt {

namespace {

constexpr ConnectionId kPeers = 4;
// The bits of a step's tag, above those that name the peer.
constexpr std::uint8_t kHangUp = 0x10;
constexpr std::uint8_t kWait = 0x20;

/// Whatever goes into the relay, all that comes out is well formed and for somebody who is there.
struct StrictOutlet final : RelayOutlet {
    void Send(std::span<const ConnectionId> receivers, protocol::Delivery /*delivery*/,
              ByteView message) override {
        try {
            protocol::Decode(message);
        } catch (const ProtocolError& error) {
            throw std::logic_error(std::string("The relay sent ") + error.what());
        }
        for (const ConnectionId receiver : receivers)
            if (!connected.contains(receiver))
                throw std::logic_error("The relay sent to a connection that has ended.");
    }
    void Drop(ConnectionId connection, ShutdownReason /*reason*/) override { connected.erase(connection); }

    std::set<ConnectionId> connected;
};

} // namespace

std::vector<Bytes> FuzzSeeds() {
    return {Recording().toRelay};
}

void Fuzz(ByteView input) {
    StrictOutlet outlet;
    Relay relay(outlet, {.maxPlayers = 3, .maxRooms = 2});
    double now = 0;
    for (const auto& [tag, message] : StepsOf(input)) {
        const ConnectionId peer = tag % kPeers;
        if (outlet.connected.insert(peer).second)
            relay.Connected(peer);
        relay.Received(peer, message);
        if ((tag & kHangUp) && outlet.connected.erase(peer) > 0)
            relay.Disconnected(peer);
        relay.Advance(now += (tag & kWait) ? 16 : 0.1);
    }

    for (ConnectionId peer = 0; peer < kPeers; ++peer)
        relay.Disconnected(peer);
    if (relay.RoomCount() > 0)
        throw std::logic_error("A room has outlived its players.");
}

} // namespace drennholt
