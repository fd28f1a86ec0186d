#pragma once

#include <string_view>

namespace drennholt {

/// How a request to a relay, or a connection, ended. `EnumName` gives a stable name for logs and analytics.
/// The values travel between versions of the game: add new ones at the end.
enum class ShutdownReason {
    Ok,
    IncompatibleVersion,
    ServerUnreachable,
    ConnectionLost,
    ServerStopped,
    ServerFull,
    InvalidName,
    InvalidProperties,
    RoomNameInUse,
    RoomNotFound,
    RoomFull,
    RoomClosed,
    /// A message was malformed, oversized or forged.
    BadMessage,
    Flooding,
    /// The runner was shut down, or asked for something else, before the answer came.
    Cancelled,
    /// The runner is in a room, or has been shut down.
    RunnerInUse,
    /// The server, or its share for one address, has no space for another connection.
    ServerBusy,
};

/// One English sentence for the player.
std::string_view Explain(ShutdownReason reason);

} // namespace drennholt
