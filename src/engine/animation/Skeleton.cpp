/*
 * Builds a list of bones from data and answers questions about it by name, index or point. The
 * constructor hands each entry to AddBone, which seeks the parent among the bones added so far, so
 * a parent's index is lower than its children's. IsWithin relies on that order. Nearest and Offset
 * measure at rest, from `joint` and not from `bind`.
 */
#include "engine/animation/Skeleton.h"

#include "engine/animation/Names.h"
#include "engine/core/Assets.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

constexpr std::string_view kRightSide = ".R";
constexpr std::string_view kLeftSide = ".L";

float DistanceToSegment(Vec3 point, Vec3 from, Vec3 to) {
    const Vec3 along = to - from;
    // The share of the way along the segment, found without a square root. From x = 0 to x = 2, a
    // point at x = 0.5 gives a dot product of 1 over 4, so 0.25.
    const float t = InverseLerp(0, LengthSquared(along), glm::dot(point - from, along));
    return Distance(point, from + along * t);
}

} // namespace

std::string TwinName(std::string name) {
    if (name.ends_with(kRightSide))
        name.back() = kLeftSide.back();
    else if (name.ends_with(kLeftSide))
        name.back() = kRightSide.back();
    return name;
}

std::shared_ptr<const Skeleton> Skeleton::Load(std::string_view name) {
    return CachedAsset<Skeleton>(
        name, [name] { return Skeleton(DataNode::Load(fmt::format("skeletons/{}.yaml", name))); });
}

// A skeleton written in place is built anew on each call; only a named one goes through the cache.
std::shared_ptr<const Skeleton> Skeleton::From(const DataNode& data) {
    return data.IsMap() ? std::make_shared<const Skeleton>(data) : Load(data.As<std::string>());
}

Skeleton::Skeleton(const DataNode& data) {
    data.AllowOnly({"bones", "blendShapes"});
    data.Read("blendShapes", blendShapes);
    for (const DataNode& bone : data["bones"].Fields()) {
        AddBone(bone, false);
        // The twin follows at once, so that a later bone on either side finds its parent.
        if (bone.Key().ends_with(kRightSide))
            AddBone(bone, true);
    }
    if (bones.empty())
        data["bones"].Fail("a skeleton needs a bone");
}

void Skeleton::AddBone(const DataNode& data, bool mirrored) {
    data.AllowOnly({"parent", "at", "spread"});
    const auto sided = [mirrored](const std::string& name) { return mirrored ? TwinName(name) : name; };

    Bone bone{sided(data.Key()), kNoParent, data.Get<Vec3>("at")};
    Vec3 spread = data.Get("spread", Vec3{});
    if (mirrored) {
        bone.joint.x = -bone.joint.x;
        // A mirror across x keeps a turn about x and reverses those about y and z: a spread of [0,
        // 0, 8] becomes [0, 0, -8].
        spread *= Vec3(1, -1, -1);
    }
    if (Find(bone.name))
        data.Fail(fmt::format("there is a bone \"{}\" already", bone.name));
    if (BoneCount() == kMaxBones)
        data.Fail(fmt::format("a skeleton has at most {} bones", kMaxBones));

    bone.bind = {bone.joint, Euler(spread)};
    if (const DataNode* parent = data.Find("parent")) {
        bone.parent = IndexOf(sided(parent->As<std::string>()), *parent);
        // Must come before the parent's bind is applied, so that the parent's spread swings this
        // bone along. A thigh at (0.1, 0.9, 0) under hips at (0, 0.95, 0) is offset by (0.1,
        // -0.05, 0).
        bone.bind.position -= bones[bone.parent].joint;
        bone.bind = bones[bone.parent].bind * bone.bind;
    }
    bones.push_back(std::move(bone));
}

std::optional<int> Skeleton::Find(std::string_view name) const {
    return IndexByName(bones, name, &Bone::name);
}

std::optional<int> Skeleton::FindBlendShape(std::string_view name) const {
    return IndexByName(blendShapes, name, std::identity());
}

int Skeleton::IndexOf(std::string_view name) const {
    if (const auto bone = Find(name))
        return *bone;
    throw AssetError(fmt::format("The skeleton has no bone \"{}\"", name));
}

int Skeleton::IndexOf(std::string_view name, const DataNode& where) const {
    return RequireName(bones, name, "bone", where);
}

int Skeleton::Twin(int bone) const {
    // A sided bone whose twin is not in the skeleton also gives itself.
    return Find(TwinName(bones[bone].name)).value_or(bone);
}

bool Skeleton::IsWithin(int bone, int ancestor) const {
    // Climbing only lowers the index, so the search ends at or below `ancestor`. From bone 5 with
    // parent 2 it stops at 2, which is not within 3.
    while (bone > ancestor)
        bone = bones[bone].parent;
    return bone == ancestor;
}

int Skeleton::Nearest(Vec3 point) const {
    int nearest = 0;
    float least = kInfinity;
    const auto offer = [&](int bone, Vec3 end) {
        // A tie is at a joint, and what lies beyond a joint belongs to the later bone.
        constexpr float kTie = 1e-4f;
        const float distance = DistanceToSegment(point, bones[bone].joint, end);
        if (distance < least + (bone > nearest ? kTie : -kTie)) {
            least = distance;
            nearest = bone;
        }
    };
    for (int bone = 0; bone < BoneCount(); ++bone) {
        // The stretch up to a child's joint belongs to the parent. The bone's own joint is offered
        // as a point, so that a bone without children can be chosen too.
        if (bones[bone].parent != kNoParent)
            offer(bones[bone].parent, bones[bone].joint);
        offer(bone, bones[bone].joint);
    }
    return nearest;
}

Vec3 Skeleton::Offset(int bone) const {
    const int parent = bones[bone].parent;
    return bones[bone].joint - (parent == kNoParent ? Vec3{} : bones[parent].joint);
}

} // namespace drennholt
