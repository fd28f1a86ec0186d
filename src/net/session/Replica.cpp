/*
 * Keeps one networked object in step with the room. Gather lists its properties, RPCs and
 * transforms in the order of a walk through its parts, and messages name them by their index, so
 * peers must build the object alike. An object starts either with BeginHere, whose spawn message
 * Seal completes later, or with BeginFrom, which applies a spawn that arrived. The holder's writes
 * go out through PostWrites, while anybody else's are local overrides until RevertOverrides undoes
 * them. Yield gives the object up, and End closes it once, guarded by `phase`.
 */
#include "net/session/Replica.h"

#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTransform.h"
#include "net/session/RoomSession.h"

namespace drennholt {

Replica::Replica(RoomSession& session, NetworkObject& object, const protocol::Spawn& spawn)
    : session(session), object(object), id(spawn.object), localPlayer(session.LocalPlayer()),
      holder(spawn.holder), inputAuthority(spawn.inputAuthority), inScene(spawn.inScene),
      personal(object.IsPersonal()) {
    Gather(object.Object());
    // The indexes are later cast to a single byte, so the counts are checked before anything uses
    // them.
    Require(properties.size() <= protocol::kMaxPropertiesPerObject &&
                rpcs.size() <= protocol::kMaxRpcsPerObject &&
                transforms.size() <= protocol::kMaxTransformsPerObject,
            "an object with too many properties, RPCs or network transforms");
}

void Replica::Gather(SceneObject& part) {
    const bool isRoot = &part == &object->Object();
    // A child with a NetworkObject of its own is left out, along with everything below it.
    if (!isRoot && part.Get<NetworkObject>())
        return;

    for (NetworkBehaviour* behaviour : part.GetAll<NetworkBehaviour>()) {
        behaviours.emplace_back(behaviour);
        for (NetworkedProperty* property : behaviour->properties)
            properties.push_back({behaviour, property});
        for (RpcBase* rpc : behaviour->rpcs) {
            rpc->index = static_cast<std::uint8_t>(rpcs.size());
            rpcs.push_back({behaviour, rpc});
        }
    }
    // Slot 0 belongs to the root even if it has no NetworkTransform. Such a root with two children
    // that have one each gives three slots, the first of them empty.
    if (auto* transform = part.Get<NetworkTransform>())
        (isRoot ? transforms.front() : transforms.emplace_back()) = transform;
    for (SceneObject* child : part.Children())
        Gather(*child);
}

// Null for an index out of range as well as for a transform that is gone, so callers need only one
// check.
NetworkTransform* Replica::TransformAt(std::size_t index) const {
    return index < transforms.size() ? transforms[index].Get() : nullptr;
}

std::string Replica::PropertyName(std::size_t index) const {
    const NetworkedProperty* property = index < properties.size() ? properties[index].Get() : nullptr;
    return property ? fmt::format("{}.{}", property->owner->ClassName(), property->name) : std::string();
}

std::string Replica::RpcName(std::size_t index) const {
    const RpcBase* rpc = index < rpcs.size() ? rpcs[index].Get() : nullptr;
    return rpc ? fmt::format("{}, RPC {}", rpc->owner->ClassName(), index) : std::string();
}

void Replica::Connect() {
    object->id = id;
    object->replica = this;
    object->runner = session.Runner();
    object->enlisted = true;
    for (const Ref<NetworkBehaviour>& behaviour : behaviours) {
        behaviour->replica = this;
        behaviour->networkObject = object;
        behaviour->runner = session.Runner();
    }
    for (const auto& property : properties)
        property.member->accessible = true;
    for (std::size_t index = 0; index < transforms.size(); ++index)
        if (transforms[index])
            transforms[index]->Connect(static_cast<std::uint8_t>(index));
}

void Replica::BeginHere(protocol::Spawn spawn) {
    Connect();
    // The entry is kept because the spawn goes in without values or poses; Seal finds it again
    // through this and fills them in.
    spawnEntry = session.Post(std::move(spawn));
    Wake();
}

void Replica::BeginFrom(const protocol::Spawn& spawn) {
    // Seal writes one entry for each slot, empty ones too, so the counts match exactly between
    // equal objects.
    Require(spawn.values.size() == properties.size() && spawn.poses.size() == transforms.size() &&
                spawn.personal == personal,
            "a spawn that does not match its kind");
    Connect();
    for (std::size_t index = 0; index < transforms.size(); ++index)
        if (transforms[index])
            transforms[index]->StartFrom(spawn.poses[index]);

    // One bad value, left at the relay by some earlier holder, must not cost a late joiner the whole object.
    for (std::size_t index = 0; index < properties.size(); ++index) {
        RoomSession::IgnoringForgery([&] { properties[index].member->Decode(spawn.values[index]); });
        // The values that an object arrives with are its starting point, and set off no
        // `onChanged`.
        properties[index].member->MarkAnnounced();
    }
}

void Replica::RunSpawnHooks() {
    for (const Ref<NetworkBehaviour>& behaviour : behaviours) {
        // Checked anew each time, since the hook before may have destroyed a behaviour or ended
        // the object.
        if (!behaviour || phase != Phase::Live)
            continue;
        NetworkBehaviour& hooked = *behaviour;
        // Set before the hook runs, so that if OnSpawned ends the object, End still calls
        // OnDespawned for this behaviour.
        hooked.spawned = true;
        session.replicator.OfferTicks(hooked);
        hooked.Guarded([&] { hooked.OnSpawned(); });
    }
}

void Replica::ForEachSpawned(const std::function<void(NetworkBehaviour&)>& visit) {
    for (const Ref<NetworkBehaviour>& behaviour : behaviours)
        if (NetworkBehaviour* visited = behaviour.Get(); visited && visited->spawned && !IsGone())
            visited->Guarded([&] { visit(*visited); });
}

void Replica::Wake() {
    // The flag keeps the replica from being handed to the replicator again while it is awake.
    if (!std::exchange(awake, true))
        session.replicator.Wake(*this);
}

bool Replica::TryToSleep() {
    awake = unannounced || overridden;
    return !awake;
}

// Properties

void Replica::NoteWrite(bool gradual) {
    // Only a holder's write can hurry the replicator, and a gradual one does not.
    if (IsHeld() && !gradual)
        session.replicator.Hurry();
    if (IsHeld())
        unsent = unannounced = true;
    else
        overridden = true;
    Wake();
}

void Replica::Take(const protocol::Write& write) {
    Require(write.property < properties.size(), "a write to no property");
    if (NetworkedProperty* property = properties[write.property].Get()) {
        property->Decode(write.value);
        unannounced = true;
        Wake();
    }
}

void Replica::RevertOverrides() {
    if (!std::exchange(overridden, false))
        return;
    // Each property has its own flag, so only those written here without authority go back.
    for (const auto& slot : properties)
        if (NetworkedProperty* property = slot.Get(); property && std::exchange(property->overridden, false))
            property->Revert();
}

void Replica::AnnounceChanges() {
    // Cleared before the callbacks, so that a write made in one of them is announced next time. A
    // fresh object announces nothing, and Seal then marks its values as announced.
    if (!std::exchange(unannounced, false) || IsFresh())
        return;
    for (const auto& slot : properties) {
        NetworkedProperty* property = slot.Get();
        // A callback may end the object, hence the check for each property.
        if (property && property->onChanged && !IsGone() && property->MarkAnnounced())
            property->owner->Guarded([&] { (property->owner->*property->onChanged)(); });
    }
}

void Replica::PostWrites(bool beforeCall) {
    // The spawn will carry the values of the frame's end, so an RPC before then needs them all as they are
    // now.
    const bool showAll = IsFresh() && beforeCall && !std::exchange(shown, true);
    // `unsent` is tested before `showAll` so that it is cleared in either case. On a fresh object,
    // the first call posts all the properties, a later one only those changed since, and without a
    // call nothing is posted.
    if ((IsFresh() && !shown) || !(std::exchange(unsent, false) || showAll))
        return;
    // MarkShared likewise comes before `showAll`: each property must be marked as shared even when
    // all are posted.
    for (std::size_t index = 0; index < properties.size(); ++index)
        if (NetworkedProperty* property = properties[index].Get();
            property && (property->MarkShared() || showAll))
            session.Post(protocol::Write{id, static_cast<std::uint8_t>(index), property->Encode()});
}

void Replica::Seal() {
    PostWrites(false);
    if (!IsFresh())
        return;

    // Taking the entry out means that the spawn is filled in only once.
    auto& spawn = std::get<protocol::Spawn>(session.Posted(*std::exchange(spawnEntry, std::nullopt)));
    for (const auto& slot : properties) {
        NetworkedProperty* property = slot.Get();
        // A property that is gone still takes up its place, or the values after it would shift to
        // the wrong indexes.
        spawn.values.push_back(property ? property->Encode() : Bytes());
        if (property) {
            property->MarkShared();
            property->MarkAnnounced();
        }
    }
    for (const Ref<NetworkTransform>& transform : transforms)
        spawn.poses.push_back(transform ? transform->TakePose() : protocol::TimedPose{});
    // A root without a NetworkTransform gives its plain pose, in the slot that is kept for it.
    if (!transforms.front() && object)
        spawn.poses.front() = NetworkTransform::PoseOf(object->Object());
    unsent = unannounced = false;
}

// RPCs

void Replica::Call(const RpcBase& rpc, Bytes arguments) {
    // A call to the state authority from the holder itself never leaves this peer.
    const bool onlyHere = rpc.to == To::StateAuthority && IsHeld();
    if (!onlyHere) {
        // Writes go first, so that whoever runs the call finds the values as they were when it was
        // made.
        session.replicator.PostWrites(true);
        session.Post(protocol::Call{id, rpc.index, rpc.from, rpc.to, localPlayer, arguments});
    }
    if (onlyHere || rpc.to == To::All)
        RunBody(rpc, arguments);
}

void Replica::Take(const protocol::Call& call) {
    Require(call.rpc < rpcs.size(), "a call of no RPC");
    const RpcBase* rpc = rpcs[call.rpc].Get();
    if (!rpc)
        return;
    // The declaration here decides who may call and where the body runs; a message that differs
    // from it is refused.
    Require(call.from == rpc->from && call.to == rpc->to, "a call that lies about its source or its target");
    // If this peer has yielded, the relay is already sending the call on to the next holder.
    if ((call.to == To::All || IsHeld()) && MayCall(rpc->from, call.caller, holder, inputAuthority))
        RunBody(*rpc, call.arguments);
}

void Replica::RunBody(const RpcBase& rpc, ByteView arguments) {
    rpc.owner->Guarded(rpc.Bind(arguments));
}

void Replica::Take(const protocol::Place& place) {
    if (NetworkTransform* transform = TransformAt(place.transform))
        transform->Take(place);
}

// Authority

void Replica::Request() {
    if (!IsHeld() && !personal)
        session.Post(protocol::RequestAuthority{id});
}

void Replica::Take(const protocol::RequestAuthority& /*request*/) {
    if (!IsHeld())
        return;
    // Only noted here, and carried out by YieldIfAsked. Several requests before then lead to one
    // Yield.
    askedToYield = true;
    Wake();
}

void Replica::YieldIfAsked() {
    if (askedToYield)
        Yield();
}

void Replica::Release() {
    // The master keeps what it holds.
    if (!session.IsMaster())
        Yield();
}

void Replica::Yield() {
    if (!IsHeld() || personal || phase != Phase::Live)
        return;
    // The last writes, and the spawn if it is still open, must be in place before the Yield is
    // posted, as this peer no longer speaks for the object after it.
    Seal();
    for (const Ref<NetworkTransform>& transform : transforms)
        if (transform)
            transform->LetGo();
    session.replicator.PostWrites(false);
    session.replicator.PostCallsHandled();
    session.Post(protocol::Yield{id});
    // From here on a write counts as an override, even one made in the hooks below.
    SetHolder(kNoPlayer);
    RunAuthorityHooks();
}

void Replica::Take(const protocol::AuthorityChanged& change) {
    // Read before SetHolder replaces the holder. Yield has already run the hooks here, so news
    // that another player holds the object now does not run them again; getting it back does.
    const bool heardOnYielding = holder == kNoPlayer && change.holder != localPlayer;
    // Done while the old holder still stands, so that a peer that gains authority starts from the
    // room's values and not from its own overrides.
    RevertOverrides();
    SetHolder(change.holder);
    if (!heardOnYielding)
        session.Defer(*this, &Replica::RunAuthorityHooks);
}

void Replica::SetHolder(PlayerId player) {
    holder = player;
    // A request was meant for the holder of that time, and lapses with the change.
    askedToYield = false;
    for (const Ref<NetworkTransform>& transform : transforms)
        if (transform)
            transform->FollowHolder();
    ForEachSpawned([this](NetworkBehaviour& behaviour) { session.replicator.OfferTicks(behaviour); });
}

void Replica::RunAuthorityHooks() {
    ForEachSpawned(&NetworkBehaviour::OnStateAuthorityChanged);
}

void Replica::AssignInput(PlayerId player) {
    // A player who is not present becomes kNoPlayer.
    player = session.PresentOrNone(player);
    // The exchange comes last, so that a peer that does not hold the object leaves the field
    // alone, and an unchanged player is not posted.
    if (IsHeld() && !personal && std::exchange(inputAuthority, player) != player)
        session.Post(protocol::AssignInput{id, player});
}

void Replica::Take(const protocol::AssignInput& assign) {
    inputAuthority = assign.player;
}

void Replica::Take(const protocol::SetPlayerObject& /*set*/) {
    session.replicator.NotePlayerObject(*this);
}

void Replica::ForgetPlayer(PlayerId player) {
    if (inputAuthority == player)
        inputAuthority = kNoPlayer;
}

// The end

void Replica::Despawn() {
    if (IsHeld())
        AnnounceChanges();
    // Asked again because a callback in AnnounceChanges may have yielded or ended the object.
    if (!IsHeld() || phase != Phase::Live)
        return;
    End(true);
    DestroyObject();
}

void Replica::Take(const protocol::Despawn& /*despawn*/) {
    // Values that came just before the end are still announced, while the behaviours count as
    // spawned.
    AnnounceChanges();
    End(false);
    DestroyObject();
}

void Replica::OnObjectDestroyed() {
    // The room is told only by the holder, and not about an object that belongs to the scene.
    End(IsHeld() && !inScene);
}

void Replica::Abandon() {
    // Nothing is posted, and an object of the scene stays where it is, without its replica.
    End(false);
    if (!inScene)
        DestroyObject();
}

void Replica::End(bool tellRoom) {
    // The first end counts. Destroying the object afterwards can come back here without harm.
    if (phase != Phase::Live)
        return;
    // While the hooks run, Yield and Despawn do nothing, and RunSpawnHooks goes no further.
    phase = Phase::Ending;
    ForEachSpawned([](NetworkBehaviour& behaviour) { behaviour.OnDespawned(); });
    for (const Ref<NetworkBehaviour>& behaviour : behaviours)
        if (behaviour)
            behaviour->spawned = false;

    // Comes after the hooks, so that their last writes go out too, and a spawn still open is
    // completed before the Despawn that follows it.
    Seal();
    if (tellRoom) {
        session.replicator.PostWrites(false);
        session.Post(protocol::Despawn{id});
    }
    phase = Phase::Gone;
    ExpireRefs();
    // Despawn and Take still call DestroyObject after this, so the replica has to outlive the
    // call.
    session.replicator.Bury(*this);
}

void Replica::DestroyObject() {
    if (object)
        object->Object().Destroy();
}

} // namespace drennholt
