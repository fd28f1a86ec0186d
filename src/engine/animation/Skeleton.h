#pragma once

#include "engine/animation/BonePose.h"
#include "engine/core/DataNode.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// "hand.L" for "hand.R" and the other way round. Any other name stays as it is.
std::string TwinName(std::string name);

struct Bone {
    std::string name;
    /// Always an earlier bone, or `Skeleton::kNoParent`.
    int parent;
    /// In the model's space, at rest.
    Vec3 joint;
    /// In the model's space, as the mesh was built.
    BonePose bind;
};

/// The bones of a body. At rest every bone's axes are the model's, so a pitch means the same on all of them.
/// Recipes and clips are written against that pose. Meshes are built in the bind pose, which is the same with
/// the limbs spread, so that an arm does not grow onto the ribs.
///
///     bones:
///       hips: {at: [0, 0.95, 0]}
///       thigh.R: {parent: hips, at: [0.1, 0.9, 0], spread: [0, 0, 8]}   # a ".R" bone brings its ".L" twin
///     blendShapes: [snarl]                                              # those that clips may drive
class Skeleton {
public:
    static constexpr int kMaxBones = 48;
    static constexpr int kNoParent = -1;

    /// Reads assets/skeletons/<name>.yaml, once a process.
    static std::shared_ptr<const Skeleton> Load(std::string_view name);
    /// From a skeleton's name, or from one written in place.
    static std::shared_ptr<const Skeleton> From(const DataNode& data);

    Skeleton() = default;
    explicit Skeleton(const DataNode& data);

    std::span<const Bone> Bones() const { return bones; }
    int BoneCount() const { return static_cast<int>(bones.size()); }
    std::span<const std::string> BlendShapes() const { return blendShapes; }

    std::optional<int> Find(std::string_view name) const;
    std::optional<int> FindBlendShape(std::string_view name) const;
    /// Throws `AssetError` when there is no such bone.
    int IndexOf(std::string_view name) const;
    /// The same, blaming the place in a file that asked for it.
    int IndexOf(std::string_view name, const DataNode& where) const;

    /// The same bone on the other side, or the bone itself when it lies in the middle.
    int Twin(int bone) const;
    /// True for `ancestor` itself as well.
    bool IsWithin(int bone, int ancestor) const;
    /// The bone that passes closest to a point of the model at rest. There must be a bone.
    int Nearest(Vec3 point) const;

    /// From the parent's joint, at rest.
    Vec3 Offset(int bone) const;

private:
    void AddBone(const DataNode& data, bool mirrored);

    std::vector<Bone> bones;
    std::vector<std::string> blendShapes;
};

} // namespace drennholt
