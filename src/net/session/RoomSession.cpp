/*
 * Runs one peer's exchange with the room. `Enqueue` stores what arrives, `Receive` applies it in
 * order and then plays the poses, and `Send` seals the replicas and ships what was posted
 * meanwhile. Hooks wait in `deferred` until related entries are in. An empty `connection` means
 * that the session has ended, which is checked again after steps that may run game code.
 */
#include "net/session/RoomSession.h"

#include "net/session/NetworkRunner.h"

#include <algorithm>

namespace drennholt {

using namespace protocol;

namespace {

/// A month and a half: as long as milliseconds fit 32 bits.
constexpr double kLongestRoomTime = 4e6;
/// Minutes of the busiest room, should a load be held up that long.
constexpr std::size_t kMaxWaitingEntries = 1 << 18;

template <class... Kinds>
bool IsOneOf(const Entry& entry) {
    return (std::holds_alternative<Kinds>(entry) || ...);
}

} // namespace

// The welcome lists the local player last. `localPlayer` reads the member `players`, so it must
// stay declared after it.
RoomSession::RoomSession(NetworkRunner& runner, std::shared_ptr<RelayConnection> connection,
                         const Welcome& welcome)
    : runner(runner), connection(std::move(connection)), info(welcome.room), players(welcome.players),
      localPlayer(players.back()), openedAt(welcome.openedAt) {
    this->connection->clock.TakeLowerBound(welcome.now);
    for (const PlayerId player : players)
        DeferNews(player, runner.playerJoined, &NetworkBehaviour::OnPlayerJoined);
}

PlayerId RoomSession::PresentOrNone(PlayerId player) const {
    return std::ranges::count(players, player) > 0 ? player : kNoPlayer;
}

bool RoomSession::Change(ChangeRoom change) {
    if (!IsMaster() || !AreValidProperties(change.properties))
        return false;
    const SessionInfo before = info;
    Take(change);
    if (info != before)
        Post(std::move(change));
    return true;
}

void RoomSession::Enqueue(Frame frame) {
    if (incoming.size() > kMaxWaitingEntries)
        connection->Fail(ShutdownReason::ConnectionLost);
    else
        std::ranges::move(frame.entries, std::back_inserter(incoming));
}

void RoomSession::Receive(std::span<const PosePacket> packets) {
    // `before` keeps the last frame's time: going from 2.00 to 2.05 plays 0.05 seconds of poses.
    // The clamp keeps `Milliseconds` within 32 bits.
    const double before =
        std::exchange(now, std::clamp(connection->clock.Now() - openedAt, 0.0, kLongestRoomTime));
    RunDeferred();
    scene.FinishLoadIfDone();

    while (!incoming.empty() && !scene.IsLoading() && !HasEnded()) {
        // Taken out first, as a hook may end the session, which clears the queue.
        const Entry entry = std::move(incoming.front());
        incoming.pop_front();
        // Spawns in a row all exist before the first hook runs, but with Spawn, Spawn, Write both
        // hooks run before the write.
        if (IsOneOf<Write, Call, Place, AssignInput, Despawn, LoadScene>(entry))
            RunDeferred();
        if (!HasEnded())
            IgnoringForgery([&] { Apply(entry); });
    }
    RunDeferred();
    scene.PopulateIfDue();
    RunDeferred();

    poses.Play(packets, now - before);
    replicator.AdmitTickers();
}

void RoomSession::Apply(const Entry& entry) {
    // Counted even if the object is unknown or refuses the call.
    if (const auto* call = std::get_if<Call>(&entry); call && call->to == To::StateAuthority)
        replicator.CountCall();

    const auto take = [&](const auto& each) {
        if constexpr (requires { this->Take(each); }) {
            Take(each);
        } else if constexpr (requires(Replica& replica) { replica.Take(each); }) {
            // An entry for an object that is gone here is passed over without a word.
            if (Replica* replica = replicator.Find(each.object))
                replica->Take(each);
        } else {
            throw ProtocolError("an entry that is meant for the relay");
        }
    };
    std::visit(take, entry);
}

void RoomSession::Take(const ChangeRoom& change) {
    info.properties = change.properties;
    info.isOpen = change.isOpen;
    info.isVisible = change.isVisible;
}

void RoomSession::Take(const PlayerJoined& joined) {
    // Ids must rise, so the list stays in order of joining and its front is the master: after 3
    // and 5, a 4 is refused.
    Require(joined.player > players.back() && players.size() < kMaxPlayersPerRoom, "a player who cannot be");
    players.push_back(joined.player);
    info.playerCount = static_cast<int>(players.size());
    DeferNews(joined.player, runner.playerJoined, &NetworkBehaviour::OnPlayerJoined);
}

void RoomSession::Take(const PlayerLeft& left) {
    // If the first player leaves, the next one is the master from here on. The local player stays,
    // so the list is never empty.
    Require(left.player != localPlayer && std::erase(players, left.player) > 0,
            "a player who cannot have left");
    info.playerCount = static_cast<int>(players.size());
    replicator.ForgetPlayer(left.player);
    poses.ForgetPlayer(left.player);
    DeferNews(left.player, runner.playerLeft, &NetworkBehaviour::OnPlayerLeft);
}

void RoomSession::Defer(Replica& replica, void (Replica::*hook)()) {
    deferred.emplace_back([replica = Ref(replica), hook] {
        if (replica)
            (replica.Get()->*hook)();
    });
}

void RoomSession::DeferNews(PlayerId player, Signal<PlayerId>& signal,
                            void (NetworkBehaviour::*hook)(PlayerId)) {
    deferred.emplace_back([this, player, &signal, hook] {
        // Taken before the signal, so objects that its listeners spawn do not get this hook.
        const std::vector<Ref<Replica>> present = replicator.All();
        Announce(signal, player);
        for (const Ref<Replica>& replica : present)
            if (replica)
                replica->ForEachSpawned([&](NetworkBehaviour& behaviour) { (behaviour.*hook)(player); });
    });
}

void RoomSession::RunDeferred() {
    // Hooks deferred meanwhile wait for the next run; those left once the session ends are
    // dropped.
    for (const std::function<void()>& hook : std::exchange(deferred, {}))
        if (!HasEnded())
            hook();
}

std::size_t RoomSession::Post(Entry entry) {
    outgoing.push_back(std::move(entry));
    return outgoing.size() - 1;
}

void RoomSession::Stream(const Message& message) {
    if (!HasEnded())
        connection->Send(Delivery::Unreliable, Encode(message));
}

void RoomSession::Send() {
    replicator.YieldWhatWasAskedFor();
    if (HasEnded())
        return;
    const bool isReportDue = poses.IsReportDue();
    poses.Send();
    // What only drifts waits for the poses, and shares their datagram.
    if (isReportDue || replicator.IsInHurry() || !outgoing.empty()) {
        replicator.Seal();
        SendPosted();
    }
}

void RoomSession::SendPosted() {
    // Only a frame beyond all reason is cut in two, which is better than being dropped for it.
    constexpr std::size_t kRoomForOneMore = 2 * kMaxStateBytesPerObject;
    Bytes message;
    std::size_t entries = 0;
    for (const Entry& entry : std::exchange(outgoing, {})) {
        AppendEntry(message, entry);
        // The count runs on across cuts: with a limit of 100, a cut by size at 60 is followed by
        // one at 100, so no message exceeds the limit.
        if (++entries % kMaxEntriesPerFrame == 0 || message.size() > kMaxBytesFromPeer - kRoomForOneMore)
            connection->Send(Delivery::Reliable, std::exchange(message, {}));
    }
    if (!message.empty())
        connection->Send(Delivery::Reliable, message);
}

void RoomSession::End() {
    if (HasEnded())
        return;
    // Sealing and sending need the connection; game code that the later steps run finds the
    // session ended, and a nested `End` returns at once.
    replicator.Seal();
    SendPosted();
    connection.reset();
    incoming.clear();
    scene.Cancel();
    replicator.AbandonAll();
}

} // namespace drennholt
