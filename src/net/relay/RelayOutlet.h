#pragma once

#include "net/protocol/Messages.h"

namespace drennholt {

/// Chosen by the transport, which may use one again once its connection has ended.
using ConnectionId = std::uint32_t;

/// How a relay reaches its peers. Neither call may call back into the relay.
class RelayOutlet {
public:
    virtual void Send(std::span<const ConnectionId> receivers, protocol::Delivery delivery,
                      ByteView message) = 0;
    /// Ends a connection that the relay has forgotten, and tells the peer why.
    virtual void Drop(ConnectionId connection, ShutdownReason reason) = 0;

    void SendTo(ConnectionId receiver, protocol::Delivery delivery, ByteView message) {
        Send({&receiver, 1}, delivery, message);
    }

protected:
    ~RelayOutlet() = default;
};

} // namespace drennholt
