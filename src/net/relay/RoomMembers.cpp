/*
 * Queues, batches and sends what the members of a relay room are to receive. Reliable entries pile
 * up in a member's `outgoing` until a flush or a full frame sends them, while poses go unreliably,
 * either at once or gathered for each receiver. A flush passes over a member with gathered poses,
 * so that its entries leave together with them. Calls entrusted to an object's holder stay in its
 * `pendingCalls` until it has counted them, and move along when the object changes hands.
 */
#include "net/relay/RoomMembers.h"

#include <algorithm>
#include <array>

namespace drennholt {

using namespace protocol;

namespace {

/// A call arrives with the authority and is handled at once. Only cheats keep one circling, to wear us out.
constexpr int kMaxRedirections = 16;

} // namespace

RoomMember& RoomMembers::Add(ConnectionId connection) {
    // Numbers count up from 1 and are not given out again after somebody leaves. Appending keeps
    // the order of joining, on which `Master` relies.
    return members.emplace_back(RoomMember{connection, ++lastPlayer});
}

RoomMember RoomMembers::Remove(PlayerId player) {
    // The player has to be present, since the result is used unchecked. Its pending calls come
    // back with it, for the caller to pass on.
    const auto found = std::ranges::find(members, player, &RoomMember::player);
    RoomMember removed = std::move(*found);
    members.erase(found);
    return removed;
}

RoomMember* RoomMembers::Find(PlayerId player) {
    const auto found = std::ranges::find(members, player, &RoomMember::player);
    return found == members.end() ? nullptr : &*found;
}

void RoomMembers::Tell(RoomMember& member, const Entry& entry) {
    AppendEntry(member.outgoing, entry);
    if (std::holds_alternative<LoadScene>(entry))
        ++member.unseenScenes;
    // A full frame goes at once, even while poses are gathering, so no message holds more than
    // `kMaxEntriesPerFrame` entries.
    if (++member.outgoingEntries == kMaxEntriesPerFrame)
        SendOutgoing(member);
}

void RoomMembers::TellOthers(PlayerId except, const Entry& entry) {
    for (RoomMember& member : members)
        if (member.player != except)
            Tell(member, entry);
}

void RoomMembers::Flush() {
    for (RoomMember& member : members)
        Flush(member);
}

void RoomMembers::Flush(RoomMember& member) {
    if (member.gathered.empty())
        SendOutgoing(member);
}

void RoomMembers::SendOutgoing(RoomMember& member) {
    if (std::exchange(member.outgoingEntries, 0) > 0)
        outlet.SendTo(member.connection, Delivery::Reliable, std::exchange(member.outgoing, {}));
}

void RoomMembers::StreamToOthers(PlayerId except, ByteView message) {
    std::array<ConnectionId, kMaxPlayersPerRoom> receivers;
    std::size_t count = 0;
    for (const RoomMember& member : members)
        if (member.player != except)
            receivers[count++] = member.connection;
    if (count > 0)
        outlet.Send({receivers.data(), count}, Delivery::Unreliable, message);
}

void RoomMembers::GatherForOthers(PlayerId except, ByteView message, double now) {
    if (longestGathering <= 0) {
        StreamToOthers(except, message);
        return;
    }
    // Noted before the loop, so that the sender already counts as heard from when
    // `IsMomentComplete` is asked for each receiver.
    Find(except)->streamedAt = now;
    for (RoomMember& member : members) {
        if (member.player == except)
            continue;
        // Only the first message starts the clock; later ones must not prolong the wait.
        if (member.gathered.empty())
            member.gatheringSince = now;
        member.gathered.emplace_back(message.begin(), message.end());
        if (IsMomentComplete(member, now))
            SendGathered(member);
    }
}

void RoomMembers::SendGathered(double now) {
    for (RoomMember& member : members)
        if (!member.gathered.empty() && now - member.gatheringSince >= longestGathering)
            SendGathered(member);
}

bool RoomMembers::IsMomentComplete(const RoomMember& member, double now) const {
    // The players report at the same moments, each in the first frame of its own from then on, so the poses
    // of one moment come within a frame of each other. Those who streamed in the moment before and not yet in
    // this one are bound to, unless they have stopped.
    constexpr double kSameMoment = kPoseInterval / 2;
    constexpr double kStillStreaming = 1.5 * kPoseInterval;
    return std::ranges::none_of(members, [&](const RoomMember& other) {
        // With an interval of 100 ms, somebody heard 30 ms ago has reported for this moment, one
        // heard 80 ms ago is waited for, and one silent for 150 ms has stopped. Whoever never
        // streamed counts as stopped.
        const double since = other.streamedAt ? now - *other.streamedAt : kStillStreaming;
        return other.player != member.player && since >= kSameMoment && since < kStillStreaming;
    });
}

void RoomMembers::SendGathered(RoomMember& member) {
    SendOutgoing(member);
    for (const Bytes& message : member.gathered)
        outlet.SendTo(member.connection, Delivery::Unreliable, message);
    member.gathered.clear();
}

void RoomMembers::Entrust(RoomMember& holder, Call call, double now, int redirections) {
    // Told first, because the call is moved from in the next line.
    Tell(holder, call);
    holder.pendingCalls.push_back({++holder.callsSent, now, redirections, std::move(call)});
}

void RoomMembers::Settle(RoomMember& holder, std::uint32_t callsHandled) {
    auto& pending = holder.pendingCalls;
    // Numbers rise along the queue, so it can stop at the first one beyond the count: of 4, 5 and
    // 6, a count of 5 leaves 6. A repeated count removes nothing.
    while (!pending.empty() && pending.front().number <= callsHandled)
        pending.pop_front();
}

void RoomMembers::Redirect(NetworkId object, RoomMember& from, RoomMember& to, double now) {
    const auto isForObject = [&](const auto& pending) { return pending.call.object == object; };
    std::vector<RoomMember::PendingCall> stranded;
    std::ranges::copy_if(from.pendingCalls, std::back_inserter(stranded), isForObject);
    std::erase_if(from.pendingCalls, isForObject);

    // Each call gets a new number and time from its new holder. One that has been redirected 16
    // times is dropped here.
    for (RoomMember::PendingCall& pending : stranded)
        if (pending.redirections < kMaxRedirections)
            Entrust(to, std::move(pending.call), now, pending.redirections + 1);
}

} // namespace drennholt
