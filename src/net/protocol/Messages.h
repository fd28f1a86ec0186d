#pragma once

#include "net/protocol/Entries.h"
#include "net/protocol/Limits.h"
#include "net/protocol/ShutdownReason.h"

// A message is its place in `Message`, then its fields in their order. A peer says `Hello`, may watch the
// lobby, and then creates or joins one room. It leaves by ending the connection.

namespace drennholt::protocol {

/// In every version this is message 0 and begins with the version, so that a mismatch can be named.
struct Hello {
    std::uint32_t version = kVersion;
    std::string region;
};

struct EnterLobby {};

/// From the relay: first every listed room of the region, then what has changed.
struct RoomList {
    std::vector<SessionInfo> listed;
    std::vector<std::string> unlisted;
};

struct CreateRoom {
    std::string name;
    SessionProperties properties;
    bool isVisible = true;
};

struct JoinRoom {
    std::string name;
};

/// From the relay. The peer stays where it was.
struct Refused {
    ShutdownReason reason = ShutdownReason::Ok;
};

/// From the relay. A `Frame` follows with the scene and all that is in it.
struct Welcome {
    SessionInfo room;
    /// In the order of joining, so the first is the master client and the last is the one welcomed.
    std::vector<PlayerId> players;
    /// Seconds by the relay's clock. The room's time counts from its opening.
    double openedAt = 0;
    double now = 0;
};

/// What one frame did, in order.
struct Frame {
    std::vector<Entry> entries;
};

struct Ping {
    double sentAt = 0;
};

struct Pong {
    double sentAt = 0;
    double relayTime = 0;
};

struct Voice {
    /// Set by the relay, whatever the peer wrote.
    PlayerId speaker = kNoPlayer;
    Bytes sound;
};

using Message = std::variant<Hello, EnterLobby, RoomList, CreateRoom, JoinRoom, Refused, Welcome, Frame, Ping,
                             Pong, PosePacket, Voice>;

/// Reliable messages arrive once and in order. The others may be lost, doubled or overtaken.
enum class Delivery { Reliable, Unreliable };

Bytes Encode(const Message& message);

/// Throws `ProtocolError`. Of another version's `Hello`, only the version is read.
Message Decode(ByteView bytes);

/// Adds an entry to an encoded `Frame`, or begins one if `frame` is empty.
void AppendEntry(Bytes& frame, const Entry& entry);

} // namespace drennholt::protocol
