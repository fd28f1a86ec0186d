/*
 * Keeps bones relative to their parents and finds a place in the model by climbing the parent
 * chain anew on each call, with nothing cached. The setters go the other way and undo the parent's
 * present placement, so a parent that moves later carries the bone along. Reach builds on both,
 * and needs an end with a parent and a grandparent.
 */
#include "engine/animation/Pose.h"

namespace drennholt {

Pose::Pose(const Skeleton& skeleton)
    : local(skeleton.BoneCount()), blendShapes(skeleton.BlendShapes().size()), skeleton(&skeleton) {
    Rest();
}

void Pose::Rest() {
    for (int bone = 0; bone < skeleton->BoneCount(); ++bone)
        local[bone] = {skeleton->Offset(bone)};
    std::ranges::fill(blendShapes, 0.0f);
}

BonePose Pose::ParentInModel(int bone) const {
    const int parent = skeleton->Bones()[bone].parent;
    return parent == Skeleton::kNoParent ? BonePose{} : InModel(parent);
}

BonePose Pose::InModel(int bone) const {
    return ParentInModel(bone) * local[bone];
}

void Pose::SetInModel(int bone, const BonePose& pose) {
    local[bone] = ParentInModel(bone).Inverse() * pose;
}

void Pose::SetRotationInModel(int bone, Quat rotation) {
    // Offset and scale stay as they are. Normalizing keeps rounding errors from piling up over
    // repeated turns.
    local[bone].rotation = glm::normalize(glm::conjugate(ParentInModel(bone).rotation) * rotation);
}

void Pose::Reach(int end, Vec3 target) {
    const int middle = skeleton->Bones()[end].parent;
    const int root = skeleton->Bones()[middle].parent;
    const Vec3 start = InModel(root).position;
    const BonePose joint = InModel(middle);
    const Vec3 upper = joint.position - start;
    const Vec3 lower = InModel(end).position - joint.position;

    // The law of cosines gives the fold that makes the limb as long as the way to the target.
    const float cosine = (DistanceSquared(start, target) - LengthSquared(upper) - LengthSquared(lower)) /
                         std::max(2 * Length(upper) * Length(lower), std::numeric_limits<float>::epsilon());
    // 0 is a straight limb. With both parts 1 long, a target 1 away gives a cosine of -0.5 and a
    // fold of 120; one 3 away gives 3.5, clamped to 1, so the limb stretches out straight.
    const float fold = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    Vec3 hinge = Normalized(glm::cross(upper, lower));
    if (hinge == Vec3{})
        hinge = joint.rotation * kRight;
    const Quat bend = AngleAxis(fold - Angle(upper, lower), hinge);

    // The middle bends while the root still stands as measured; the root then swings the bent limb
    // as a whole onto the line to the target.
    Turn(middle, bend);
    Turn(root, FromToRotation(upper + bend * lower, target - start));
}

void Pose::BlendTowards(const Pose& other, float amount) {
    for (std::size_t bone = 0; bone < local.size(); ++bone)
        local[bone] = Lerp(local[bone], other.local[bone], amount);
    for (std::size_t shape = 0; shape < blendShapes.size(); ++shape)
        blendShapes[shape] = Lerp(blendShapes[shape], other.blendShapes[shape], amount);
}

} // namespace drennholt
