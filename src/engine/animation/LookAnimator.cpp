#include "engine/animation/LookAnimator.h"

namespace drennholt {

void LookAnimator::OnCreate() {
    const Ref<Rig> rig = Object().Get<Rig>();
    const Skeleton& skeleton = rig->GetSkeleton();
    for (const Share& link : chain) {
        bones.push_back(skeleton.IndexOf(link.bone));
        // Aiming from the head's place at rest is near enough, and needs no pose.
        eyes = skeleton.Bones()[bones.back()].joint;
    }
    rig->AddModifier(*this, Order::LookAt);
}

Vec2 LookAnimator::WantedTurn() const {
    if (!target)
        return {};
    const Vec2 angles(EulerAngles(LookRotation(Object().ToLocal(target->Position()) - eyes)));
    const Vec2 limits(maxPitch, maxYaw);
    return glm::clamp(angles, -limits, limits);
}

void LookAnimator::Advance(float seconds) {
    turn = Lerp(turn, WantedTurn(), 1 - std::exp(-seconds / lag));
}

void LookAnimator::ModifyPose(Pose& pose) {
    float share = 0;
    Quat done = kNoRotation;
    for (std::size_t link = 0; link < bones.size(); ++link) {
        // Each bone adds what is missing to its share of pitch and yaw, so that the head stays level.
        share += chain[link].share;
        const Quat wanted = Euler(turn.x * share, turn.y * share, 0);
        pose.Turn(bones[link], wanted * glm::conjugate(done));
        done = wanted;
    }
}

} // namespace drennholt
