#pragma once

#include "engine/animation/Clip.h"
#include "engine/physics/Convex.h"
#include "engine/physics/Joint.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace drennholt {

/// The solid limbs of a skeleton, and how they are jointed.
///
///     skeleton: person
///     limbs:       # by bone. Each is a capsule, placed on the model at rest
///       hips: {from: [-0.1, 0.9, 0], to: [0.1, 0.9, 0], radius: 0.1, mass: 12}
///       shin.R: {from: ..., pitch: [0, 105]}   # also twist and roll, as in a clip; ".R" brings its twin
///     rising:      # a clip, whose first pose the body passes through as it stands up
struct RagdollRecipe {
    struct Limb {
        int bone = 0;
        /// The limb that it hangs from, which comes earlier. Only the first limb has none.
        std::optional<int> parent;
        /// In the bone's space.
        Capsule shape;
        float mass = 1;
        JointLimits limits;
    };

    /// Reads assets/ragdolls/<name>.yaml, once a process. Throws `AssetError`.
    static std::shared_ptr<const RagdollRecipe> Load(std::string_view name);

    explicit RagdollRecipe(const DataNode& data);

    /// The height of the body's lowest point, in the model's space.
    float LowestPoint(const Pose& pose) const;

    std::shared_ptr<const Skeleton> skeleton;
    std::vector<Limb> limbs;
    Pose rising;
};

} // namespace drennholt
