#pragma once

#include "engine/animation/Skeleton.h"

#include <vector>

namespace drennholt {

/// One attitude of a skeleton, which must outlive it.
class Pose {
public:
    /// At rest.
    explicit Pose(const Skeleton& skeleton);

    const Skeleton& GetSkeleton() const { return *skeleton; }
    void Rest();

    BonePose InModel(int bone) const;
    // What hangs from the bone goes with it, so set parents first.
    void SetInModel(int bone, const BonePose& pose);
    void SetRotationInModel(int bone, Quat rotation);
    /// Turns the bone about its joint, by a rotation along the model's axes.
    void Turn(int bone, Quat rotation) { SetRotationInModel(bone, rotation * InModel(bone).rotation); }

    /// Bends the two bones above `end` to bring it to a point of the model, or as near as they get. The joint
    /// between them folds the way that it is folded already; a straight one folds like a knee.
    void Reach(int end, Vec3 target);

    void BlendTowards(const Pose& other, float amount);

    /// Each bone relative to its parent.
    std::vector<BonePose> local;
    /// The weight of each of the skeleton's blend shapes, from 0 to 1.
    std::vector<float> blendShapes;

private:
    BonePose ParentInModel(int bone) const;

    const Skeleton* skeleton;
};

} // namespace drennholt
