#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/LogException.h"
#include "net/protocol/Ids.h"
#include "net/protocol/SessionInfo.h"
#include "net/protocol/ShutdownReason.h"
#include "net/protocol/Wire.h"

namespace drennholt {

/// What a `NetworkRunner` reports. A handler may do anything with the runner, even destroy it.
struct RunnerEvents {
    /// It has set out for a server; one of the next two follows.
    Signal<> connectRequested;
    Signal<> connected;
    /// The runner is not running, and may be started again.
    Signal<ShutdownReason> connectFailed;
    /// The connection has ended, and not because this peer wanted it to. `shutDown` follows.
    Signal<ShutdownReason> disconnected;
    Signal<ShutdownReason> shutDown;

    /// Every visible room of the region: after each `JoinLobby`, and whenever one changes.
    Signal<const std::vector<SessionInfo>&> sessionListUpdated;

    /// On entering a room, for everyone in it and last for the local player; then for each who comes.
    Signal<PlayerId> playerJoined;
    /// Their personal objects are gone by then, and the rest has changed hands.
    Signal<PlayerId> playerLeft;

    Signal<> sceneLoadStarted;
    /// The scene's networked objects are spawned next, or as soon as the master client has the scene too.
    Signal<> sceneLoadDone;

    /// With the speaker, whom the relay vouches for. Packets may be lost, doubled or out of order.
    Signal<PlayerId, ByteView> voiceReceived;

    /// Ends every connection of `receiver` to the signals above.
    void RemoveReceiver(const Referable* receiver) {
        const auto disconnect = [receiver](auto&... signals) { (signals.Disconnect(receiver), ...); };
        disconnect(connectRequested, connected, connectFailed, disconnected, shutDown, sessionListUpdated,
                   playerJoined, playerLeft, sceneLoadStarted, sceneLoadDone, voiceReceived);
    }
};

/// Raises one of those. An exception from a handler is logged, and the session goes on.
template <class... Args>
void Announce(const Signal<Args...>& signal, std::type_identity_t<Args>... args) {
    signal.RaiseEach([] { LogException("A receiver of the NetworkRunner's events"); }, args...);
}

} // namespace drennholt
