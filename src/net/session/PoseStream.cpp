#include "net/session/PoseStream.h"

#include "net/session/RoomSession.h"

#include <algorithm>

namespace drennholt {

using protocol::PosePacket;

namespace {

/// A frame that comes a hair early must not put the report off to the next.
constexpr double kSlack = 0.002;
/// Beyond the end of every place's fog: nobody can see what moves there.
constexpr float kOutOfSight = 48;
/// What moves out of everyone's sight is reported only at every so many moments.
constexpr std::int64_t kMomentsPerDistantReport = 4;

} // namespace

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
    return session.Now() + kSlack >= nextReport;
}

std::vector<Vec3> PoseStream::PlayerPositions() const {
    std::vector<Vec3> positions;
    for (const PlayerId player : session.Players())
        if (const Ref<NetworkObject> object = session.replicator.PlayerObject(player))
            positions.push_back(object->Object().Position());
    return positions;
}

void PoseStream::Send() {
    const bool due = IsReportDue();
    const bool everything =
        due && std::llround(nextReport / protocol::kPoseInterval) % kMomentsPerDistantReport == 0;
    const std::vector<Vec3> players = due && !everything ? PlayerPositions() : std::vector<Vec3>();
    const auto isInSight = [&](const NetworkTransform& transform) {
        const Vec3 position = transform.Object().Position();
        return everything || players.empty() || std::ranges::any_of(players, [&](Vec3 player) {
                   return Distance(player, position) < kOutOfSight;
               });
    };
    std::vector<PosePacket::Update> updates;
    for (const Ref<NetworkTransform>& transform : awake) {
        if (!transform || !transform->HasStateAuthority() || transform->replica->IsFresh())
            continue;
        transform->NoticeJump();
        if (const auto pose = due && isInSight(*transform) ? transform->Report() : std::nullopt)
            updates.push_back({transform->replica->Id(), transform->index, *pose});
    }
    if (!due)
        return;

    // Every peer reports at the same moments of the room's time, so that the relay can pass on all that it
    // hears at one moment together.
    nextReport =
        (std::floor((session.Now() + kSlack) / protocol::kPoseInterval) + 1) * protocol::kPoseInterval;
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
