/*
 * Holds the authoritative state of one room and passes on what its players do. Apply runs each
 * entry of a frame through a Take overload, which checks the sender's right, updates the stored
 * state and tells the other members. Because that state is kept current, Admit can replay it to a
 * latecomer. Every object has one holder, who alone may change it; others queue in its waiting
 * list until HandOver picks the next. Breaking a rule throws, while an entry that may honestly
 * have come too late is quietly ignored.
 */
#include "net/relay/RelayRoom.h"

#include "net/relay/FloodError.h"

#include <algorithm>

namespace drennholt {

using namespace protocol;

namespace {

// Counts property values only; the poses have a limit of their own.
std::size_t StateBytes(const Spawn& state) {
    std::size_t bytes = 0;
    for (const Bytes& value : state.values)
        bytes += value.size();
    return bytes;
}

// Poses may arrive out of order, and an older one must not replace a newer. At equal times the
// later arrival wins.
void KeepIfNewer(TimedPose& kept, const TimedPose& pose) {
    if (pose.time >= kept.time)
        kept = pose;
}

} // namespace

RelayRoom::RelayRoom(RelayOutlet& outlet, SessionInfo info, double now, double longestGathering)
    : outlet(outlet), info(std::move(info)), members(outlet, longestGathering), openedAt(now) {}

PlayerId RelayRoom::Admit(ConnectionId connection, double now) {
    // Added first, so that the welcome already counts and lists the newcomer.
    RoomMember& newcomer = members.Add(connection);
    ++info.playerCount;

    Welcome welcome{.room = info, .openedAt = openedAt, .now = now};
    for (const RoomMember& member : members.All())
        welcome.players.push_back(member.player);
    outlet.SendTo(connection, Delivery::Reliable, Encode(welcome));

    TellEverything(newcomer);
    members.TellOthers(newcomer.player, PlayerJoined{newcomer.player});
    members.Flush();
    return newcomer.player;
}

void RelayRoom::TellEverything(RoomMember& newcomer) {
    std::vector<const Object*> byAge;
    for (const auto& [id, object] : objects)
        byAge.push_back(&object);
    // Replays the objects in the order in which they were spawned, whatever order the container
    // keeps them in.
    std::ranges::sort(byAge, {}, &Object::birth);

    // Loading a scene does away with all objects, so it has to be told before the spawns.
    if (scene)
        members.Tell(newcomer, LoadScene{*scene});
    for (const Object* object : byAge) {
        // Writes, poses and changes of authority have been applied to this stored spawn, so it
        // describes the object as it is now and not as it began.
        members.Tell(newcomer, object->state);
        if (object->isPlayerObject)
            members.Tell(newcomer, SetPlayerObject{object->state.object});
    }
    if (scenePopulated)
        members.Tell(newcomer, ScenePopulated{});
}

// Takes a player out and settles what it leaves behind: objects, claims, input authority and
// unanswered calls. The order matters, since each step relies on the member list no longer
// containing the leaver.
void RelayRoom::Remove(PlayerId player, bool cheated, double now) {
    const RoomMember leaver = members.Remove(player);
    // With nobody left there is no heir and no one to tell; the relay closes the room when it sees
    // the count at zero.
    if (--info.playerCount == 0)
        return;

    std::vector<NetworkId> doomed;
    std::vector<Object*> inherited;
    for (auto& [id, object] : objects) {
        // Keeps waiting lists to players who are present, which lets HandOver use the first entry
        // without checking it.
        std::erase(object.waiting, player);
        object.state.inputAuthority = PresentOrNone(object.state.inputAuthority);
        if (object.state.holder != player)
            continue;
        // Personal objects go with their player. Someone thrown out for cheating also loses the
        // objects it spawned and still holds, except those of the scene; objects it took over from
        // others are inherited as usual.
        if (object.state.personal || (cheated && id.spawner == player && !object.state.inScene))
            doomed.push_back(id);
        else
            inherited.push_back(&object);
    }

    // Erased only now, because doing so inside the loop above would disturb its iteration.
    for (const NetworkId id : doomed) {
        Erase(id);
        members.TellAll(Despawn{id});
    }
    members.TellAll(PlayerLeft{player});
    // Every object has its new holder before any call to one of them runs.
    for (Object* object : inherited)
        HandOver(*object);
    // Calls that the leaver had not answered go to the object's new holder. Those to an object
    // that has just been despawned are let go.
    for (const RoomMember::PendingCall& pending : leaver.pendingCalls)
        if (const Object* object = Find(pending.call.object))
            members.Entrust(*members.Find(object->state.holder), pending.call, now);
    members.Flush();
}

bool RelayRoom::Apply(PlayerId sender, Frame frame, double now) {
    RoomMember& member = *members.Find(sender);
    // Gives the Take overloads a time for the calls they entrust to a member.
    receivedAt = now;
    const auto take = [&](auto& entry) {
        if constexpr (requires { this->Take(member, entry); })
            Take(member, entry);
        else
            throw ProtocolError("an entry that only the relay may send");
    };
    // An entry that throws ends the frame: those after it do not run, and those before it stay
    // applied.
    for (Entry& entry : frame.entries)
        std::visit(take, entry);
    members.Flush();
    // Reports a change of the room's info once and resets the flag for the next frame.
    return std::exchange(infoChanged, false);
}

void RelayRoom::Forward(PlayerId sender, PosePacket packet, ByteView encoded, double now) {
    Require(packet.sender == sender, "poses in another's name");

    // A packet may be overtaken by the despawn or the hand-over that followed it.
    const auto overtaken = std::erase_if(packet.updates, [&](const PosePacket::Update& update) {
        // The filter also does the storing: an update that stays in the packet is merged into the
        // kept poses on the way.
        Object* object = Find(update.object);
        if (!object || object->state.holder != sender || update.transform >= object->state.poses.size())
            return true;
        KeepIfNewer(object->state.poses[update.transform], update.pose);
        return false;
    });
    // An untouched packet travels on as the bytes that came in. If one of three updates was
    // overtaken, the other two are encoded anew; if all were, nothing is sent.
    if (overtaken == 0)
        members.GatherForOthers(sender, encoded, now);
    else if (!packet.updates.empty())
        members.GatherForOthers(sender, Encode(std::move(packet)), now);
}

void RelayRoom::Forward(PlayerId sender, Voice voice) {
    Require(voice.sound.size() <= kMaxVoiceBytes, "a voice packet that is too long");
    // Set by the relay, whatever the sender wrote there.
    voice.speaker = sender;
    members.StreamToOthers(sender, Encode(std::move(voice)));
}

std::optional<ConnectionId> RelayRoom::FindStalled(double now) {
    // Looks at the front call of each member and returns the first who is late. The relay asks
    // again every round, so another one is found then.
    for (const RoomMember& member : members.All())
        if (!member.pendingCalls.empty() && now - member.pendingCalls.front().sentAt > kLongestStall)
            return member.connection;
    return std::nullopt;
}

void RelayRoom::Take(RoomMember& sender, Spawn& spawn) {
    const NetworkId id = spawn.object;
    Require(id.spawner == sender.player && spawn.holder == sender.player, "a spawn in another's name");
    // Serials must rise but may skip: after 7, 12 is fine and 7 is not. The serial is recorded
    // even if the spawn is ignored further down, so it cannot be used again.
    Require(id.serial > std::exchange(sender.lastSerial, id.serial), "an id that has been used");
    Require(!spawn.personal || spawn.inputAuthority == sender.player || spawn.inputAuthority == kNoPlayer,
            "a personal object for somebody else");
    Require(!spawn.poses.empty() && spawn.poses.size() <= kMaxTransformsPerObject, "a wrong number of poses");
    Require(spawn.values.size() <= kMaxPropertiesPerObject && StateBytes(spawn) <= kMaxStateBytesPerObject,
            "an object with too much state");
    if (spawn.inScene)
        RequireMaster(sender);
    // The sender has not yet confirmed the latest scene load, so this spawn belongs to a scene
    // that is gone. Dropping it is no offence.
    if (sender.unseenScenes > 0)
        return;

    RequireModeration(sender.liveSpawns < kMaxObjectsPerPlayer, "too many objects");
    if (objects.size() >= kMaxObjectsPerRoom) {
        // The others may have filled the room, so this is no offence.
        members.Tell(sender, Despawn{id});
        return;
    }
    // Erase takes this back, so the two must stay paired.
    ++sender.liveSpawns;
    // The player chosen for input may have left while the spawn was on its way.
    spawn.inputAuthority = PresentOrNone(spawn.inputAuthority);
    // Told before the next line moves the spawn's contents away.
    members.TellOthers(sender.player, spawn);
    objects.emplace(id, Object{std::move(spawn), ++births});
}

void RelayRoom::Take(RoomMember& sender, Despawn& despawn) {
    if (!FindHeldBy(sender, despawn.object))
        return;
    Erase(despawn.object);
    members.TellOthers(sender.player, despawn);
}

void RelayRoom::Take(RoomMember& sender, Write& write) {
    Object* object = FindHeldBy(sender, write.object);
    if (!object)
        return;
    Require(write.property < object->state.values.size(), "a write to no property");
    Bytes& value = object->state.values[write.property];
    // Subtracting first cannot wrap, since the old value is part of the total. Replacing 30 bytes
    // by 50 in a state of 100 gives 120.
    Require(StateBytes(object->state) - value.size() + write.value.size() <= kMaxStateBytesPerObject,
            "an object with too much state");
    value = Bytes(write.value); // A plain copy would keep the space of a longer value.
    members.TellOthers(sender.player, write);
}

void RelayRoom::Take(RoomMember& sender, Call& call) {
    Require(call.caller == sender.player, "a call in another's name");
    Require(call.arguments.size() <= kMaxRpcBytes, "a call that is too long");
    // Speaking as the state authority without holding the object is an offence; lacking any other
    // right only makes the call vanish.
    const Object* object =
        call.from == From::StateAuthority ? FindHeldBy(sender, call.object) : Find(call.object);
    // Input authority is taken away without asking, so a call may honestly come too late.
    if (!object || !MayCall(call.from, sender.player, object->state.holder, object->state.inputAuthority))
        return;

    // A call to all is passed on and forgotten. One to the holder is entrusted with its time, so
    // that FindStalled can notice when no answer comes.
    if (call.to == To::All)
        members.TellOthers(sender.player, call);
    else
        members.Entrust(*members.Find(object->state.holder), std::move(call), receivedAt);
}

void RelayRoom::Take(RoomMember& sender, CallsHandled& handled) {
    Require(handled.count <= sender.callsSent, "an answer to calls that were never made");
    RoomMembers::Settle(sender, handled.count);
}

void RelayRoom::Take(RoomMember& sender, Place& place) {
    Object* object = FindHeldBy(sender, place.object);
    if (!object)
        return;
    Require(place.transform < object->state.poses.size(), "a pose for no transform");
    KeepIfNewer(object->state.poses[place.transform], place.pose);
    members.TellOthers(sender.player, place);
}

void RelayRoom::Take(RoomMember& sender, RequestAuthority& request) {
    Object* object = Find(request.object);
    // A personal object never changes hands, and asking twice does not earn a second place in the
    // queue.
    if (!object || object->state.personal || object->state.holder == sender.player ||
        std::ranges::count(object->waiting, sender.player) > 0)
        return;
    // The holder hears of the first claim only; HandOver tells the next holder if others are still
    // waiting.
    if (object->waiting.empty())
        members.Tell(*members.Find(object->state.holder), request);
    object->waiting.push_back(sender.player);
}

void RelayRoom::Take(RoomMember& sender, Yield& yield) {
    Object* object = FindHeldBy(sender, yield.object);
    if (!object)
        return;
    Require(!object->state.personal, "giving up a personal object");
    HandOver(*object);
    // Has to follow the hand-over, which decides who the holder is now. Calls still pending with
    // the old one move along.
    members.Redirect(yield.object, sender, *members.Find(object->state.holder), receivedAt);
}

void RelayRoom::Take(RoomMember& sender, AssignInput& assign) {
    Object* object = FindHeldBy(sender, assign.object);
    if (!object)
        return;
    Require(!object->state.personal, "giving a personal object's input away");
    // The corrected player is written into the entry too, so that the others hear exactly what is
    // stored.
    object->state.inputAuthority = assign.player = PresentOrNone(assign.player);
    members.TellOthers(sender.player, assign);
}

void RelayRoom::Take(RoomMember& sender, SetPlayerObject& set) {
    Object* chosen = FindHeldBy(sender, set.object);
    if (!chosen)
        return;
    Require(chosen->state.personal, "a player object that is not personal");
    // Cleared before the new flag is set, so naming the same object again leaves it marked. A
    // former one that has been despawned is not found and needs nothing.
    if (Object* former = Find(std::exchange(sender.playerObject, set.object)))
        former->isPlayerObject = false;
    chosen->isPlayerObject = true;
    members.TellOthers(sender.player, set);
}

void RelayRoom::Take(RoomMember& sender, ChangeRoom& change) {
    RequireMaster(sender);
    // Passed on before its properties are moved into the room's info.
    members.TellOthers(sender.player, change);
    info.properties = std::move(change.properties);
    info.isOpen = change.isOpen;
    info.isVisible = change.isVisible;
    infoChanged = true;
}

void RelayRoom::Take(RoomMember& sender, LoadScene& load) {
    RequireMaster(sender);
    // Goes through Erase one by one, so that each spawner gets its share of objects back.
    while (!objects.empty())
        Erase(objects.begin()->first);
    scene = load.buildIndex;
    scenePopulated = false;
    // Everyone is told, the master included, so the master's own spawns also wait for its
    // SceneSeen.
    members.TellAll(load);
}

void RelayRoom::Take(RoomMember& sender, SceneSeen& /*seen*/) {
    // One answer settles one load: with two outstanding, spawns are ignored until the second
    // answer.
    Require(sender.unseenScenes-- > 0, "an answer to no scene load");
}

void RelayRoom::Take(RoomMember& sender, ScenePopulated& populated) {
    RequireMaster(sender);
    // Speaks of an earlier scene than the one now loading.
    if (sender.unseenScenes > 0)
        return;
    scenePopulated = true;
    members.TellOthers(sender.player, populated);
}

RelayRoom::Object* RelayRoom::Find(NetworkId id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

RelayRoom::Object* RelayRoom::FindHeldBy(const RoomMember& sender, NetworkId id) {
    Object* object = Find(id);
    // An object that no longer exists gives null and no offence, so callers have to check for it.
    Require(!object || object->state.holder == sender.player, "acting on an object that another holds");
    return object;
}

void RelayRoom::RequireMaster(const RoomMember& sender) {
    // Compares addresses, so the sender has to be the stored member itself and not a copy.
    Require(&sender == &members.Master(), "acting as the master client");
}

PlayerId RelayRoom::PresentOrNone(PlayerId player) {
    return members.Find(player) ? player : kNoPlayer;
}

void RelayRoom::Erase(NetworkId id) {
    objects.erase(id);
    // The count belongs to whoever spawned the object, even if another held it last; a spawner who
    // has left has no count to correct. The id is a copy and outlives the erased entry.
    if (RoomMember* spawner = members.Find(id.spawner))
        --spawner->liveSpawns;
}

void RelayRoom::HandOver(Object& object) {
    // The longest waiting claimant inherits, or the master if nobody asked. If A yields while B
    // and C wait, B becomes the holder and is told at once that there is a further request, which
    // is C's.
    RoomMember& heir = object.waiting.empty() ? members.Master() : *members.Find(object.waiting.front());
    std::erase(object.waiting, heir.player);
    object.state.holder = heir.player;
    // The new holder's clock may be a little behind the old one's, or the old one's may have lied.
    for (TimedPose& pose : object.state.poses)
        pose.time = 0;

    members.TellAll(AuthorityChanged{object.state.object, heir.player});
    if (!object.waiting.empty())
        members.Tell(heir, RequestAuthority{object.state.object});
}

} // namespace drennholt
