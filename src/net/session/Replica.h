#pragma once

#include "net/protocol/Entries.h"
#include "net/session/NetworkBehaviour.h"

#include <optional>

namespace drennholt {

class NetworkTransform;
class RoomSession;

/// One networked object as this peer's session sees it: who holds it, and what about it is yet to be sent or
/// announced. Game code runs from most of what is here, and may end the object or the session meanwhile: then
/// every `Ref` is empty, but the memory stays until the next frame.
class Replica : public Referable {
public:
    /// Takes the id and the authorities from `spawn`. Throws `ProtocolError` if the object is too large.
    Replica(RoomSession& session, NetworkObject& object, const protocol::Spawn& spawn);

    NetworkId Id() const { return id; }
    RoomSession& Session() const { return session; }
    const Ref<NetworkObject>& Object() const { return object; }
    PlayerId Holder() const { return holder; }
    PlayerId InputAuthority() const { return inputAuthority; }
    bool IsHeld() const { return holder == localPlayer; }
    bool HasInput() const { return inputAuthority == localPlayer; }
    bool MayCallHere(From from) const { return MayCall(from, localPlayer, holder, inputAuthority); }
    /// Spawned here, in this frame: nobody else has heard of it yet.
    bool IsFresh() const { return spawnEntry.has_value(); }
    bool IsGone() const { return phase == Phase::Gone; }
    NetworkTransform* TransformAt(std::size_t index) const;
    std::string PropertyName(std::size_t index) const;
    std::string RpcName(std::size_t index) const;

    // The beginning: one of the first two, then the third.
    void BeginHere(protocol::Spawn spawn);
    /// Throws `ProtocolError` if the spawn is not of this kind of object.
    void BeginFrom(const protocol::Spawn& spawn);
    void RunSpawnHooks();

    // What the game does.
    void NoteWrite(bool gradual);
    void Call(const RpcBase& rpc, Bytes arguments);
    void Request();
    void Release();
    void AssignInput(PlayerId player);
    void Despawn();
    void OnObjectDestroyed();

    // What the room says. Each throws `ProtocolError` for what does not fit this object.
    void Take(const protocol::Despawn& despawn);
    void Take(const protocol::Write& write);
    void Take(const protocol::Call& call);
    void Take(const protocol::Place& place);
    void Take(const protocol::RequestAuthority& request);
    void Take(const protocol::AuthorityChanged& change);
    void Take(const protocol::AssignInput& assign);
    void Take(const protocol::SetPlayerObject& set);
    void ForgetPlayer(PlayerId player);

    // The frame's stages, for a replica that is awake.
    void RevertOverrides();
    void AnnounceChanges();
    void YieldIfAsked();
    /// A fresh object's writes wait for its spawn, unless an RPC is about to show them.
    void PostWrites(bool beforeCall);
    /// Fills in the spawn, if that is still open, and posts the writes.
    void Seal();
    /// True, and the replica is no longer awake, if nothing is left to do.
    bool TryToSleep();

    /// Ends the object on this peer alone. One that belongs to the scene stays in it.
    void Abandon();

    /// Calls each spawned behaviour, for as long as the object lasts.
    void ForEachSpawned(const std::function<void(NetworkBehaviour&)>& visit);

private:
    enum class Phase { Live, Ending, Gone };

    /// A behaviour may be destroyed before its object, and its members keep their numbers.
    template <class Member>
    struct Slot {
        Ref<NetworkBehaviour> owner;
        Member* member;

        Member* Get() const { return owner ? member : nullptr; }
    };

    void Gather(SceneObject& part);
    void Connect();
    void Wake();
    void Yield();
    void SetHolder(PlayerId player);
    void RunAuthorityHooks();
    void RunBody(const RpcBase& rpc, ByteView arguments);
    void End(bool tellRoom);
    void DestroyObject();

    RoomSession& session;
    Ref<NetworkObject> object;
    NetworkId id;
    PlayerId localPlayer;
    PlayerId holder;
    PlayerId inputAuthority;
    bool inScene;
    bool personal;

    std::vector<Ref<NetworkBehaviour>> behaviours;
    std::vector<Slot<NetworkedProperty>> properties;
    std::vector<Slot<RpcBase>> rpcs;
    /// The first is the object's own, and is empty if it has none.
    std::vector<Ref<NetworkTransform>> transforms{1};

    Phase phase = Phase::Live;
    /// Where in the outgoing frame the spawn is, while it is open.
    std::optional<std::size_t> spawnEntry;
    /// An RPC has followed the open spawn.
    bool shown = false;
    bool awake = false;
    bool unsent = false;
    bool unannounced = false;
    bool overridden = false;
    bool askedToYield = false;
};

} // namespace drennholt
