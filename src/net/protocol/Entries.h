#pragma once

#include "net/protocol/Ids.h"
#include "net/protocol/PosePacket.h"
#include "net/protocol/SessionInfo.h"
#include "net/protocol/Wire.h"

#include <variant>

// What a room's reliable stream is made of. Unless it says otherwise, an entry goes from the holder of an
// object (its state authority) to the relay, and on to everyone else. The relay keeps the values of
// properties and passes the arguments of calls on without knowing what they mean.

namespace drennholt::protocol {

/// A whole object: as it was at the end of the frame that made it, or, for a late joiner, as it is now.
struct Spawn {
    NetworkId object;
    /// Which template it is made from, or which of the scene's objects it is.
    std::uint32_t kind = 0;
    /// Only the master client spawns these.
    bool inScene = false;
    /// It never changes hands, and leaves with its holder.
    bool personal = false;
    PlayerId holder = kNoPlayer;
    PlayerId inputAuthority = kNoPlayer;
    /// The object's own, then those of the transforms below it.
    std::vector<TimedPose> poses;
    std::vector<Bytes> values;
};

struct Despawn {
    NetworkId object;
};

struct Write {
    NetworkId object;
    std::uint8_t property = 0;
    Bytes value;
};

/// From whoever `from` allows, to whoever `to` names.
struct Call {
    NetworkId object;
    std::uint8_t rpc = 0;
    From from = From::Anyone;
    To to = To::All;
    PlayerId caller = kNoPlayer;
    Bytes arguments;
};

/// To the relay: how many calls to the state authority this peer has been through since it joined. The relay
/// keeps each until it is counted, and sends it again if the object changes hands first.
struct CallsHandled {
    std::uint32_t count = 0;
};

/// An exact pose: the end of a teleport, or where something came to rest.
struct Place {
    NetworkId object;
    std::uint8_t transform = 0;
    bool teleport = false;
    TimedPose pose;
};

/// From anyone to the relay, and from there to the holder, who answers with `Yield`.
struct RequestAuthority {
    NetworkId object;
};

/// To the relay, which gives the object to whoever asked first, or else to the master client.
struct Yield {
    NetworkId object;
};

/// From the relay to everyone.
struct AuthorityChanged {
    NetworkId object;
    PlayerId holder = kNoPlayer;
};

struct AssignInput {
    NetworkId object;
    PlayerId player = kNoPlayer;
};

/// A personal object now stands for its holder.
struct SetPlayerObject {
    NetworkId object;
};

/// From the master client.
struct ChangeRoom {
    SessionProperties properties;
    bool isOpen = true;
    bool isVisible = true;
};

/// From the master client to everyone, itself included. It ends every object.
struct LoadScene {
    int buildIndex = 0;
};

/// To the relay, for each `LoadScene`: what this peer spawned before it belongs to the scene that is gone.
struct SceneSeen {};

/// From the master client: the scene's objects have been spawned, and any that is missing is gone.
struct ScenePopulated {};

/// From the relay.
struct PlayerJoined {
    PlayerId player = kNoPlayer;
};

/// From the relay. Whatever had them as input authority now has none.
struct PlayerLeft {
    PlayerId player = kNoPlayer;
};

using Entry = std::variant<Spawn, Despawn, Write, Call, CallsHandled, Place, RequestAuthority, Yield,
                           AuthorityChanged, AssignInput, SetPlayerObject, ChangeRoom, LoadScene, SceneSeen,
                           ScenePopulated, PlayerJoined, PlayerLeft>;

} // namespace drennholt::protocol
