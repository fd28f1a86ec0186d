#pragma once

#include "net/session/RelayClock.h"
#include "net/transport/RelayLink.h"

namespace drennholt {

/// A link with what every use of one needs: the greeting, the relay's clock, and limits on waiting.
class RelayConnection {
public:
    static std::shared_ptr<RelayConnection> ToRegion(RelayAccess& access, const std::string& region);
    /// To a relay in this process. Its clock is the game's, and stops when the game is paused.
    static std::shared_ptr<RelayConnection> ToSelf();

    RelayConnection(std::unique_ptr<RelayLink> link, std::string region, bool isLocal);

    void Send(protocol::Delivery delivery, ByteView message);
    void Send(const protocol::Message& message) {
        Send(protocol::Delivery::Reliable, protocol::Encode(message));
    }
    void Flush();
    /// Once a frame.
    std::vector<protocol::Message> Receive();

    /// Delivers what has been sent if that takes no more than a few seconds, and ends with `Ok`.
    void Close();
    /// Ends at once.
    void Fail(ShutdownReason reason);
    std::optional<ShutdownReason> Ended() const { return ending; }

    const std::string& Region() const { return region; }

    RelayClock clock;

private:
    double LocalNow() const;

    std::unique_ptr<RelayLink> link;
    std::string region;
    bool isLocal;
    double openedAt;
    double nextPing = 0;
    bool heard = false;
    std::optional<double> closingSince;
    std::optional<ShutdownReason> ending;
};

} // namespace drennholt
