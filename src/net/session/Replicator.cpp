/*
 * Keeps the session's replicas by id, makes them from local spawns and from the room's spawn
 * entries, and leads the awake ones through the stages of a frame. A replica comes in through
 * `Keep` and goes out through `Bury`, which holds its memory until `BeginFrame`. Game code may run
 * in a stage and change the lists meanwhile, so a loop over replicas may walk a copy and check
 * each `Ref` anew.
 */
#include "net/session/Replicator.h"

#include "engine/scene/Device.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/RoomSession.h"

namespace drennholt {

Replica* Replicator::Find(NetworkId id) const {
    const auto found = replicas.find(id);
    return found == replicas.end() ? nullptr : found->second.get();
}

std::vector<Ref<Replica>> Replicator::All() const {
    std::vector<Ref<Replica>> all;
    for (const auto& [id, replica] : replicas)
        all.emplace_back(*replica);
    return all;
}

Ref<Replica> Replicator::Spawn(const Template& recipe, Vec3 position, Quat rotation,
                               PlayerId inputAuthority) {
    // Other peers get only this number and look it up among their own templates, so an unlisted
    // recipe is refused before anything is instantiated.
    const std::uint32_t kind = NetworkTemplates::KindOf(recipe.name);
    if (!Service<NetworkTemplates>().Find(kind)) {
        LogError("{} cannot be spawned: it is not among the NetworkTemplates.", recipe.name);
        return {};
    }

    SceneObject& root = World().Instantiate(recipe, position, rotation);
    auto* object = root.Get<NetworkObject>();
    if (!object)
        LogError("{} cannot be spawned: its root has no NetworkObject.", recipe.name);
    Ref<Replica> replica =
        object ? BeginHere(*object, {.kind = kind, .inputAuthority = inputAuthority}) : nullptr;
    if (!replica)
        root.Destroy();
    return replica;
}

Ref<Replica> Replicator::SpawnInScene(NetworkObject& object, std::uint32_t kind) {
    return BeginHere(object, {.kind = kind, .inScene = true});
}

Ref<Replica> Replicator::BeginHere(NetworkObject& object, protocol::Spawn spawn) {
    if (session.HasEnded() || object.Object().IsDestroyed())
        return {};
    spawn.holder = session.LocalPlayer();
    // A refused spawn uses up its serial too: after {local, 1}, a refusal leaves 2 unused and the
    // next object gets 3.
    spawn.object = {spawn.holder, ++lastSerial};
    spawn.personal = object.IsPersonal();
    spawn.inputAuthority = session.PresentOrNone(spawn.inputAuthority);
    try {
        Require(ownSpawns < protocol::kMaxObjectsPerPlayer, "more objects than one player may have");
        Require(!spawn.personal || spawn.inputAuthority == spawn.holder || spawn.inputAuthority == kNoPlayer,
                "a personal object for somebody else");
        // Writes made so far go out ahead of the new object's spawn, in the order of the game's
        // actions.
        PostWrites(false);
        Replica& replica = Keep(std::make_unique<Replica>(session, object, spawn));
        replica.BeginHere(std::move(spawn));
        return replica;
    } catch (const ProtocolError& error) {
        LogError("{} cannot be spawned: that would be {}.", object.Object().name, error.what());
        return {};
    }
}

void Replicator::Take(const protocol::Spawn& spawn) {
    const PlayerId local = session.LocalPlayer();
    Require(!Find(spawn.object) && spawn.object.spawner != local && spawn.holder != local &&
                !spawn.poses.empty(),
            "a spawn that cannot be");

    // A scene object is this peer's own copy and can be claimed once; a second spawn of it finds
    // none and throws below.
    SceneObject* root = spawn.inScene ? session.scene.Claim(spawn.kind) : nullptr;
    if (const Template* recipe = spawn.inScene ? nullptr : Service<NetworkTemplates>().Find(spawn.kind))
        root = &World().Instantiate(*recipe, spawn.poses.front().position, spawn.poses.front().rotation);
    Require(root, "a spawn of an unknown kind");

    try {
        auto* object = root->Get<NetworkObject>();
        Require(object && !root->IsDestroyed() && !session.HasEnded(), "a spawn that did not come to life");
        auto replica = std::make_unique<Replica>(session, *object, spawn);
        // Must succeed before `Keep`, so that a spawn that does not fit never gets into the map.
        replica->BeginFrom(spawn);
        session.Defer(Keep(std::move(replica)), &Replica::RunSpawnHooks);
    } catch (const ProtocolError&) {
        root->Destroy();
        throw;
    }
}

Replica& Replicator::Keep(std::unique_ptr<Replica> replica) {
    const NetworkId id = replica->Id();
    // Adds 1 for an id of this peer's and 0 for others. It goes by spawner, not holder, so the
    // subtraction in `Bury` matches even after a change of hands.
    ownSpawns += id.spawner == session.LocalPlayer();
    return *(replicas[id] = std::move(replica));
}

void Replicator::Bury(Replica& replica) {
    ownSpawns -= replica.Id().spawner == session.LocalPlayer();
    // The replica must still be in the map, as an empty node has no `mapped()`. Only the pointer
    // moves, so references to the replica hold until `BeginFrame`.
    buried.push_back(std::move(replicas.extract(replica.Id()).mapped()));
}

void Replicator::AbandonAll() {
    for (const Ref<Replica>& replica : All())
        if (replica)
            replica->Abandon();
}

Ref<NetworkObject> Replicator::PlayerObject(PlayerId player) const {
    const auto found = playerObjects.find(player);
    return found != playerObjects.end() && found->second ? found->second->Object() : nullptr;
}

void Replicator::ForgetPlayer(PlayerId player) {
    playerObjects.erase(player);
    for (const auto& [id, replica] : replicas)
        replica->ForgetPlayer(player);
}

void Replicator::BeginFrame() {
    buried.clear();
    ForEachAwake(&Replica::RevertOverrides);
}

void Replicator::OfferTicks(NetworkBehaviour& behaviour) {
    // The exchange comes last, so the flag is set only for a behaviour that qualifies, and one
    // already listed is not added twice.
    if (behaviour.wantsTicks && behaviour.HasStateAuthority() && !std::exchange(behaviour.ticking, true))
        newTickers.emplace_back(behaviour);
}

void Replicator::AdmitTickers() {
    tickers.insert(tickers.end(), newTickers.begin(), newTickers.end());
    newTickers.clear();
}

void Replicator::Tick() {
    // Clearing the flag along with the entry lets `OfferTicks` list the behaviour again later.
    std::erase_if(tickers, [](const Ref<NetworkBehaviour>& ticker) {
        if (ticker)
            ticker->ticking = ticker->wantsTicks && ticker->HasStateAuthority();
        return !ticker || !ticker->ticking;
    });
    // What an earlier tick spawns goes to `newTickers`, so this list does not grow underfoot; an
    // earlier tick may also have cost a behaviour its authority.
    for (const Ref<NetworkBehaviour>& ticker : tickers)
        if (NetworkBehaviour* behaviour = ticker.Get();
            behaviour && behaviour->IsLive() && behaviour->HasStateAuthority())
            behaviour->Guarded([behaviour] { behaviour->OnNetworkTick(); });
}

void Replicator::AnnounceChanges() {
    ForEachAwake(&Replica::AnnounceChanges);
}

void Replicator::YieldWhatWasAskedFor() {
    ForEachAwake(&Replica::YieldIfAsked);
}

void Replicator::Seal() {
    ForEachAwake(&Replica::Seal);
    PostCallsHandled();
    inHurry = false;
    std::erase_if(awake, [](const Ref<Replica>& replica) { return !replica || replica->TryToSleep(); });
}

void Replicator::PostWrites(bool beforeCall) {
    for (const Ref<Replica>& replica : awake)
        if (replica)
            replica->PostWrites(beforeCall);
}

void Replicator::PostCallsHandled() {
    // Posts the running total, not the difference: with 5 reported and 7 handled it sends 7, then
    // nothing until an eighth.
    if (std::exchange(callsReported, callsHandled) != callsHandled)
        session.Post(protocol::CallsHandled{callsHandled});
}

void Replicator::ForEachAwake(void (Replica::*stage)()) {
    // The game may wake more, and a shutdown may seal the frame and shorten the list.
    for (const Ref<Replica>& replica : std::vector(awake))
        if (replica)
            (replica.Get()->*stage)();
}

} // namespace drennholt
