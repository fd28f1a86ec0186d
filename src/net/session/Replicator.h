#pragma once

#include "engine/scene/Scene.h"
#include "net/session/Replica.h"

#include <map>

namespace drennholt {

/// A session's networked objects. Each stage of a frame visits only those that are awake, so an object that
/// nobody writes to costs nothing.
class Replicator {
public:
    explicit Replicator(RoomSession& session) : session(session) {}

    Replica* Find(NetworkId id) const;
    /// By spawner, then by age.
    std::vector<Ref<Replica>> All() const;

    /// Empty, with an error in the log, if that cannot be done. The caller runs the spawn hooks.
    Ref<Replica> Spawn(const Template& recipe, Vec3 position, Quat rotation, PlayerId inputAuthority);
    Ref<Replica> SpawnInScene(NetworkObject& object, std::uint32_t kind);
    /// Throws `ProtocolError`.
    void Take(const protocol::Spawn& spawn);
    void AbandonAll();

    Ref<NetworkObject> PlayerObject(PlayerId player) const;
    void NotePlayerObject(Replica& replica) { playerObjects[replica.Holder()] = replica; }
    void ForgetPlayer(PlayerId player);

    // The frame.
    void BeginFrame();
    /// Whatever has been spawned or taken over until now gets ticks from here on.
    void AdmitTickers();
    void Tick();
    void AnnounceChanges();
    void YieldWhatWasAskedFor();
    /// There is more to tell than the drift of reals and vectors.
    bool IsInHurry() const { return inHurry || callsHandled != callsReported; }
    void Seal();

    // For replicas.
    void Wake(Replica& replica) { awake.emplace_back(replica); }
    void Hurry() { inHurry = true; }
    void OfferTicks(NetworkBehaviour& behaviour);
    void PostWrites(bool beforeCall);
    void CountCall() { ++callsHandled; }
    void PostCallsHandled();
    void Bury(Replica& replica);

private:
    Ref<Replica> BeginHere(NetworkObject& object, protocol::Spawn spawn);
    Replica& Keep(std::unique_ptr<Replica> replica);
    void ForEachAwake(void (Replica::*stage)());

    RoomSession& session;
    std::map<NetworkId, std::unique_ptr<Replica>> replicas;
    std::vector<std::unique_ptr<Replica>> buried;
    std::vector<Ref<Replica>> awake;
    std::vector<Ref<NetworkBehaviour>> tickers;
    std::vector<Ref<NetworkBehaviour>> newTickers;
    std::map<PlayerId, Ref<Replica>> playerObjects;
    std::uint32_t lastSerial = 0;
    std::size_t ownSpawns = 0;
    std::uint32_t callsHandled = 0;
    std::uint32_t callsReported = 0;
    bool inHurry = false;
};

} // namespace drennholt
