/*
 * Ties the runner to the stages of the device's frame and gives the game its access to the room.
 * The replicator works at three of the stages, `Receive` and `Send` at two others. Nearly
 * everything else asks `Room` first, so that outside a running session a call does nothing or
 * returns an empty value.
 */
#include "net/session/NetworkRunner.h"

#include "net/session/RoomSession.h"

// The runner in its room. How it gets there, and away again, is in NetworkRunnerConnection.cpp.

namespace drennholt {

NetworkRunner& NetworkRunner::Create() {
    SceneObject& object = World().Create("NetworkRunner");
    // The runner has to outlive the scenes that its own session loads.
    object.KeepAcrossLoads();
    return object.Add<NetworkRunner>();
}

NetworkRunner::NetworkRunner() = default;
NetworkRunner::~NetworkRunner() = default;

void NetworkRunner::OnCreate() {
    BecomeInstance();
    Device& device = Device::Current();
    const auto inRoom = [&](Stage stage, void (Replicator::*work)()) {
        // The handler runs long after `OnCreate` has returned, so it copies `work`. It looks up
        // the room each time, which lets it stay connected while sessions come and go.
        device.On(stage).Connect(this, [this, work] {
            if (RoomSession* room = Room())
                (room->replicator.*work)();
        });
    };
    inRoom(Stage::Input, &Replicator::BeginFrame);
    device.On(Stage::NetworkReceive).Connect(this, &NetworkRunner::Receive);
    inRoom(Stage::BeforeTick, &Replicator::Tick);
    inRoom(Stage::Changes, &Replicator::AnnounceChanges);
    device.On(Stage::NetworkSend).Connect(this, &NetworkRunner::Send);
}

RoomSession* NetworkRunner::Room() const {
    // A session that has ended may still be held here, but counts as no room.
    return session && !session->HasEnded() ? session.get() : nullptr;
}

const SessionInfo* NetworkRunner::Session() const {
    return Room() ? &session->Info() : nullptr;
}

bool NetworkRunner::SetSessionProperty(const std::string& key, const std::string& value) {
    if (!Room())
        return false;
    // `Change` takes the whole description, so the other properties and both flags are carried
    // over from the present one.
    SessionProperties properties = Session()->properties;
    properties[key] = value;
    return session->Change({std::move(properties), Session()->isOpen, Session()->isVisible});
}

bool NetworkRunner::SetOpen(bool open) {
    return Room() && session->Change({Session()->properties, open, Session()->isVisible});
}

bool NetworkRunner::SetVisible(bool visible) {
    return Room() && session->Change({Session()->properties, Session()->isOpen, visible});
}

PlayerId NetworkRunner::LocalPlayer() const {
    return Room() ? session->LocalPlayer() : kNoPlayer;
}

std::vector<PlayerId> NetworkRunner::Players() const {
    return Room() ? session->Players() : std::vector<PlayerId>();
}

PlayerId NetworkRunner::MasterClient() const {
    return Room() ? session->Players().front() : kNoPlayer;
}

Ref<NetworkObject> NetworkRunner::PlayerObject(PlayerId player) const {
    return Room() ? session->replicator.PlayerObject(player) : nullptr;
}

void NetworkRunner::SetPlayerObject(NetworkObject& object) {
    if (!object.IsPersonal()) {
        LogError("{} cannot be a player object: its NetworkObject is not personal.", object.Object().name);
    } else if (Room() && object.HasStateAuthority()) {
        session->replicator.NotePlayerObject(*object.replica);
        session->Post(protocol::SetPlayerObject{object.Id()});
    }
}

int NetworkRunner::Tick() const {
    // Frames of exactly one tick would otherwise sit on the edge between two, and rounding would pick.
    constexpr double kSlack = 0.01;
    // With the slack, 2.995 ticks count as 3, while 2.98 still count as 2. This asks for `session`
    // and not `Room`, so an ended session that is still held gives its tick too.
    return session ? static_cast<int>(session->Now() * kTicksPerSecond + kSlack) : 0;
}

Operation<bool> NetworkRunner::LoadScene(int buildIndex) {
    // Outside a room the operation is already complete with false, so nobody waits for it in vain.
    return Room() ? session->scene.Request(buildIndex) : Operation<bool>::Completed(false);
}

bool NetworkRunner::IsSceneBusy() const {
    return Room() && session->scene.IsBusy();
}

void NetworkRunner::RegisterSceneObjects() {
    if (Room() && !session->scene.IsLoading())
        session->scene.Enlist();
}

Ref<NetworkObject> NetworkRunner::Spawn(const Template& recipe, Vec3 position, Quat rotation,
                                        PlayerId inputAuthority,
                                        const std::function<void(NetworkObject&)>& beforeSpawned) {
    const Ref<Replica> replica =
        Room() ? session->replicator.Spawn(recipe, position, rotation, inputAuthority) : nullptr;
    if (!replica)
        return {};

    NetworkObject& object = *replica->Object();
    if (beforeSpawned)
        object.Guarded([&] { beforeSpawned(object); });
    // `beforeSpawned` is the game's code and may have despawned the object, so the replica is
    // tested again. The spawn hooks may do the same, hence the test in the return.
    if (replica)
        replica->RunSpawnHooks();
    return replica ? &object : nullptr;
}

void NetworkRunner::SendVoice(ByteView packet) {
    // A packet that is too large, or sent outside a room, is dropped silently.
    if (Room() && packet.size() <= protocol::kMaxVoiceBytes)
        session->Stream(protocol::Voice{.sound = {packet.begin(), packet.end()}});
}

} // namespace drennholt
