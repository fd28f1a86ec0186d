#pragma once

#include "net/session/NetworkObject.h"
#include "net/session/Networked.h"
#include "net/session/Rpc.h"

namespace drennholt {

/// A component with `Networked` properties and `Rpc`s, on or below a `NetworkObject`. It has to be there when
/// the object is spawned, and may be destroyed at any time after. Without a `NetworkObject` it is a plain
/// component that is never spawned.
class NetworkBehaviour : public Component {
public:
    /// From just before `OnSpawned` until just after `OnDespawned`.
    bool IsSpawned() const { return spawned; }
    /// Both are false while the object is not in a session.
    bool HasStateAuthority() const { return networkObject && networkObject->HasStateAuthority(); }
    bool HasInputAuthority() const { return networkObject && networkObject->HasInputAuthority(); }

    /// Both are empty until the object is spawned, and stay after it is despawned.
    const Ref<NetworkObject>& NetObject() const { return networkObject; }
    const Ref<NetworkRunner>& Runner() const { return runner; }

private:
    friend class NetworkedProperty;
    friend class NetworkTransform;
    friend class PoseStream;
    friend class Replica;
    friend class Replicator;
    friend class RoomSession;
    friend class RpcBase;

    /// On every peer, after `OnCreate`. Objects that arrive together, as a scene's do, can all be read by the
    /// time that the first of them hears this.
    virtual void OnSpawned() {}
    /// Also when the object is destroyed, the room loads a scene or the session ends.
    virtual void OnDespawned() {}
    /// Each fixed step, before `OnTick`, on the state authority only, while this component is live.
    virtual void OnNetworkTick() { wantsTicks = false; }
    /// On every peer. The one that gives the object up hears it before anybody else has it.
    virtual void OnStateAuthorityChanged() {}
    virtual void OnPlayerJoined(PlayerId /*player*/) {}
    virtual void OnPlayerLeft(PlayerId /*player*/) {}

    std::vector<NetworkedProperty*> properties;
    std::vector<RpcBase*> rpcs;
    Ref<Replica> replica;
    Ref<NetworkObject> networkObject;
    Ref<NetworkRunner> runner;
    bool spawned = false;
    bool wantsTicks = true;
    bool ticking = false;
};

} // namespace drennholt
