#include "net/session/NetworkTransform.h"

#include "net/session/RoomSession.h"

namespace drennholt {

using protocol::TimedPose;

namespace {

constexpr float kLeastMove = 0.004f;
/// Between quaternions: about a quarter of a degree.
constexpr float kLeastTurn = 0.002f;
constexpr float kLeastJump = 3;
/// The last pose of a move is streamed a few times more before it is sent reliably: a loss then seldom shows,
/// and a short halt costs nothing.
constexpr int kReportsUntilRest = 3;

bool Differ(const TimedPose& a, const TimedPose& b) {
    const float turn = std::min(glm::length(a.rotation - b.rotation), glm::length(a.rotation + b.rotation));
    return turn > kLeastTurn || Distance(a.position, b.position) > kLeastMove;
}

} // namespace

void NetworkTransform::Teleport(Vec3 position, Quat rotation) {
    Object().SetPose(position, rotation);
    if (HasStateAuthority() && !replica->IsFresh())
        PostPose(true);
}

TimedPose NetworkTransform::PoseOf(const SceneObject& object) {
    TimedPose pose;
    if (IsSound(object.Position()))
        pose.position = glm::clamp(object.Position(), -protocol::kMaxCoordinate, protocol::kMaxCoordinate);
    if (IsSound(object.Rotation()))
        pose.rotation = object.Rotation();
    return pose;
}

void NetworkTransform::Connect(std::uint8_t indexInObject) {
    index = indexInObject;
    TakePose();
    Object().moved.Connect(this, &NetworkTransform::Wake);
}

void NetworkTransform::Wake() {
    if (replica && !std::exchange(awake, true))
        replica->Session().poses.Wake(*this);
}

void NetworkTransform::FollowHolder() {
    if (!HasStateAuthority()) {
        track.ChangeSender();
        return;
    }
    // Each peer may have had different poses from the last holder, so the new one settles the matter.
    reported.teleports = track.Latest().teleports;
    Object().SetPose(track.Latest().position, track.Latest().rotation);
    PostPose(false);
}

TimedPose NetworkTransform::TakePose() {
    const std::uint8_t teleports = reported.teleports;
    reported = PoseOf(Object());
    reported.teleports = teleports;
    reported.time = replica->Session().Milliseconds();
    lastFramePosition = reported.position;
    return reported;
}

void NetworkTransform::PostPose(bool teleport) {
    if (teleport)
        reported.teleports = (reported.teleports + 1) % protocol::kTeleportCycle;
    reportsLeft = 0;
    replica->Session().Post(protocol::Place{replica->Id(), index, teleport, TakePose()});
}

void NetworkTransform::NoticeJump() {
    const Vec3 position = PoseOf(Object()).position;
    if (Distance(std::exchange(lastFramePosition, position), position) > kLeastJump)
        PostPose(true);
}

std::optional<TimedPose> NetworkTransform::Report() {
    if (Differ(PoseOf(Object()), reported))
        reportsLeft = kReportsUntilRest;
    else if (reportsLeft > 1)
        --reportsLeft;
    else if (reportsLeft == 1)
        PostPose(false);
    return reportsLeft > 0 ? std::optional(TakePose()) : std::nullopt;
}

void NetworkTransform::LetGo() {
    NoticeJump();
    if (reportsLeft > 0 || Differ(PoseOf(Object()), reported))
        PostPose(false);
    track.StartFrom(reported);
}

void NetworkTransform::StartFrom(const TimedPose& pose) {
    track.StartFrom(pose);
    Show();
}

void NetworkTransform::Take(const protocol::Place& place) {
    if (!place.teleport) {
        Take(place.pose, true);
        return;
    }
    track.Teleport(place.pose);
    Show();
}

void NetworkTransform::Take(const TimedPose& pose, bool exact) {
    track.Add(pose, exact, replica->Session().poses.PlayTime(replica->Holder()));
    Wake();
}

void NetworkTransform::Show() {
    Object().SetPose(track.Shown().position, track.Shown().rotation);
    // An object says that it has moved only once between two reads.
    std::ignore = Object().Position();
}

} // namespace drennholt
