#pragma once

#include "net/protocol/Messages.h"

#include <memory>
#include <optional>

namespace drennholt {

/// What a link has carried each way, counted as the network sees it: every datagram with all its headers.
struct LinkTraffic {
    std::uint64_t bytesUp = 0;
    std::uint64_t bytesDown = 0;
    std::uint64_t datagramsUp = 0;
    std::uint64_t datagramsDown = 0;
};

/// A peer's connection to a relay. Nothing here blocks. It can be sent on from the start: reliable messages
/// wait for the connection, and the others are lost. Destroying it hangs up, with no promise about what was
/// still on its way.
class RelayLink {
public:
    virtual ~RelayLink() = default;

    virtual void Send(protocol::Delivery delivery, ByteView message) = 0;
    /// What has been sent goes out now, in as few datagrams as it can.
    virtual void Flush() {}
    /// All that has arrived since the last call.
    virtual std::vector<Bytes> Receive() = 0;

    /// Ends the link once the relay has everything reliable.
    virtual void Close() = 0;
    /// Why the link is over, as of the last `Receive`: `Ok` after `Close`.
    virtual std::optional<ShutdownReason> Ended() const = 0;

    /// Since it was made; nothing for a link that crosses no network.
    virtual LinkTraffic Carried() const { return {}; }
};

/// How a device reaches relays: a service that is handed in, with `device.Provide<RelayAccess>(...)`.
/// Without one, only single player works.
class RelayAccess {
public:
    virtual ~RelayAccess() = default;

    virtual std::unique_ptr<RelayLink> Connect(const std::string& region) = 0;
    /// For a player who has chosen none.
    virtual std::string DefaultRegion() const = 0;
};

} // namespace drennholt
