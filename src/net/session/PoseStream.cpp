#include "net/session/PoseStream.h"

#include "net/session/RoomSession.h"

#include <algorithm>

namespace drennholt {

using protocol::PosePacket;

void PoseStream::Take(const PosePacket& packet, double arrival) {
    if (packet.sender == session.LocalPlayer() || session.PresentOrNone(packet.sender) == kNoPlayer)
        return;
    delays[packet.sender].NotePacket(arrival - packet.time / 1000.0, packet.sequence);

    for (const PosePacket::Update& update : packet.updates)
        if (const Replica* replica = session.replicator.Find(update.object);
            replica && replica->Holder() == packet.sender)
            if (NetworkTransform* transform = replica->TransformAt(update.transform))
                transform->Take(update.pose, false);
}

double PoseStream::PlayTime(PlayerId holder) const {
    const auto found = delays.find(holder);
    return session.Now() - (found == delays.end() ? 0 : found->second.Seconds());
}

void PoseStream::Play(std::span<const PosePacket> packets, double seconds) {
    // Packets that have lain through a long frame of ours say nothing against the line.
    const double arrival = session.Now() - std::max(seconds - protocol::kPoseInterval, 0.0);
    for (const PosePacket& packet : packets)
        Take(packet, arrival);
    for (auto& [player, delay] : delays)
        delay.Advance(seconds);

    // Parents first: moving one carries its children off their own poses, and wakes them.
    for (std::size_t level = 0; level < protocol::kMaxTransformsPerObject; ++level)
        for (std::size_t next = 0; next < awake.size();) {
            NetworkTransform* copy = awake[next++].Get();
            if (!copy || copy->index != level || !copy->replica || copy->replica->IsHeld())
                continue;
            copy->track.Advance(PlayTime(copy->replica->Holder()));
            copy->Show();
        }
    PutToSleep(
        [](const NetworkTransform& each) { return !each.replica->IsHeld() && !each.track.IsPlaying(); });
}

bool PoseStream::IsReportDue() const {
    // A frame that comes a hair early must not put the report off to the next.
    constexpr double kSlack = 0.002;
    return session.Now() + kSlack >= nextReport;
}

void PoseStream::Send() {
    const bool due = IsReportDue();
    std::vector<PosePacket::Update> updates;
    for (const Ref<NetworkTransform>& transform : awake) {
        if (!transform || !transform->HasStateAuthority() || transform->replica->IsFresh())
            continue;
        transform->NoticeJump();
        if (const auto pose = due ? transform->Report() : std::nullopt)
            updates.push_back({transform->replica->Id(), transform->index, *pose});
    }
    if (!due)
        return;

    nextReport = std::max(nextReport + protocol::kPoseInterval, session.Now() + protocol::kPoseInterval / 2);
    PutToSleep([](const NetworkTransform& each) { return each.replica->IsHeld() && each.reportsLeft == 0; });
    if (!updates.empty())
        SendPackets(std::move(updates));
}

void PoseStream::SendPackets(std::vector<PosePacket::Update> updates) {
    std::ranges::stable_sort(updates, {}, &PosePacket::Update::object);
    ++sequence;
    for (std::span rest(updates); !rest.empty();) {
        const auto batch = rest.first(std::min(rest.size(), protocol::kMaxPosesPerPacket));
        rest = rest.subspan(batch.size());
        session.Stream(PosePacket{
            session.LocalPlayer(), session.Milliseconds(), sequence, {batch.begin(), batch.end()}});
    }
}

void PoseStream::PutToSleep(bool (*isIdle)(const NetworkTransform&)) {
    std::erase_if(awake, [&](const Ref<NetworkTransform>& transform) {
        if (transform)
            transform->awake = transform->replica && !isIdle(*transform);
        return !transform || !transform->awake;
    });
}

} // namespace drennholt
