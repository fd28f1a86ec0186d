#pragma once

#include "engine/scene/SceneObject.h"
#include "net/protocol/Ids.h"

namespace drennholt {

class NetworkRunner;
class Replica;

enum class Ownership {
    /// It changes hands on request, and passes to the master client when its holder leaves.
    Shared,
    /// A character or a lobby identity: it stays with the player who spawned it, and leaves with them.
    Personal,
};

/// Makes a scene object, with the `NetworkBehaviour`s on and below it, one thing on every peer. It sits on
/// the root of a template that the runner spawns, or anywhere in a scene that the runner loads.
///
/// Destroying it by other means than `Despawn` despawns it only if it came from a template and this peer
/// holds it. Otherwise it is merely gone from this peer.
class NetworkObject final : public Component {
public:
    explicit NetworkObject(Ownership ownership = Ownership::Shared) : ownership(ownership) {}

    /// It is in a running session: spawned, or in the step before that, and not yet despawned.
    bool IsValid() const { return static_cast<bool>(replica); }
    bool IsPersonal() const { return ownership == Ownership::Personal; }
    NetworkId Id() const { return id; }
    /// Empty until the object is spawned.
    const Ref<NetworkRunner>& Runner() const { return runner; }

    /// The player who decides for this object. None while it is not valid, or on its way from this peer.
    PlayerId StateAuthority() const;
    bool HasStateAuthority() const;
    /// Asks the holder, who gives way at the end of its frame. Those who ask are served in turn, and each has
    /// the object for at least one whole frame. Nothing happens if it is despawned first, or personal.
    void RequestStateAuthority();
    /// Gives the object to the master client, or to somebody who has asked for it.
    void ReleaseStateAuthority();

    /// The player whom this object stands for or attends to, if any.
    PlayerId InputAuthority() const;
    bool HasInputAuthority() const;
    /// Only on the state authority, and not for a personal object. `kNoPlayer` takes it away.
    void AssignInputAuthority(PlayerId player);

    /// Destroys the object on every peer. Does nothing without state authority.
    void Despawn();

    /// For what counts the traffic: "Class.property" and "Class, RPC n", by their numbers on the wire.
    /// Empty while the object is not valid, or for a number that it has not.
    std::string PropertyName(std::size_t index) const;
    std::string RpcName(std::size_t index) const;

private:
    friend class NetworkRunner;
    friend class Replica;
    friend class RoomScene;

    void OnDestroy() override;

    Ownership ownership;
    NetworkId id;
    Ref<Replica> replica;
    Ref<NetworkRunner> runner;
    /// A session has taken it up, and no other will.
    bool enlisted = false;
};

} // namespace drennholt
