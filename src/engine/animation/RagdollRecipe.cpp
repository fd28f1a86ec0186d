/*
 * Turns a YAML description into capsules in bone space, ordered so that each limb follows the one
 * it hangs from. Reading a limb checks its numbers, a right one also brings its mirrored twin, and
 * only when all are sorted by bone are the parents looked up, since those are indices into the
 * sorted list.
 */
#include "engine/animation/RagdollRecipe.h"

#include "engine/core/Assets.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

using Limb = RagdollRecipe::Limb;

Vec2 ReadRange(const DataNode& data, std::string_view field) {
    // A field left out gives the range 0 to 0, which passes the check.
    const Vec2 range = data.Get(field, Vec2(0));
    if (range.x > range.y)
        data[field].Fail("the lower limit comes first");
    return range;
}

Limb ReadLimb(const DataNode& data, const Skeleton& skeleton) {
    data.AllowOnly({"from", "to", "radius", "mass", "pitch", "twist", "roll"});
    const int bone = skeleton.IndexOf(data.Key(), data);
    const Capsule shape{data.Get<Vec3>("from"), data.Get<Vec3>("to"), data.Get<float>("radius")};
    const auto mass = data.Get<float>("mass");
    if (shape.radius <= 0 || mass <= 0)
        data.Fail("a limb's radius and mass must be above 0");

    const Vec2 pitch = ReadRange(data, "pitch");
    const Vec2 twist = ReadRange(data, "twist");
    const Vec2 roll = ReadRange(data, "roll");
    // The file places capsules on the model at rest, where bones have an offset but no turn, so
    // subtracting the joint is enough to reach the bone's space.
    return {.bone = bone,
            .shape = shape.Moved(-skeleton.Bones()[bone].joint),
            .mass = mass,
            .limits = {{pitch.x, twist.x, roll.x}, {pitch.y, twist.y, roll.y}}};
}

Limb Mirrored(Limb limb, const Skeleton& skeleton) {
    const auto [min, max] = limb.limits;
    limb.bone = skeleton.Twin(limb.bone);
    limb.shape.a.x *= -1;
    limb.shape.b.x *= -1;
    // Mirroring across x leaves pitch alone but reverses twist and roll, and negating a range
    // swaps its ends: -10 to 40 becomes -40 to 10.
    limb.limits = {{min.x, -max.y, -max.z}, {max.x, -min.y, -min.z}};
    return limb;
}

} // namespace

std::shared_ptr<const RagdollRecipe> RagdollRecipe::Load(std::string_view name) {
    return CachedAsset<RagdollRecipe>(
        name, [name] { return RagdollRecipe(DataNode::Load(fmt::format("ragdolls/{}.yaml", name))); });
}

// The rising pose starts at rest, so bones without a track in its clip stay there. It points into
// the skeleton, which must therefore be initialized first.
RagdollRecipe::RagdollRecipe(const DataNode& data)
    : skeleton(Skeleton::From(data["skeleton"])), rising(*skeleton) {
    data.AllowOnly({"skeleton", "limbs", "rising"});
    Clip(data["rising"], *skeleton, {}).Sample(0, rising);

    for (const DataNode& field : data["limbs"].Fields()) {
        limbs.push_back(ReadLimb(field, *skeleton));
        if (field.Key().ends_with(".R"))
            limbs.push_back(Mirrored(limbs.back(), *skeleton));
    }
    if (limbs.empty())
        data["limbs"].Fail("there must be a limb");

    // A bone comes after its parents, so the last earlier limb that it is within is the nearest.
    std::ranges::sort(limbs, {}, &Limb::bone);
    for (int index = 1; index < std::ssize(limbs); ++index) {
        // Later matches overwrite earlier ones: with hips, spine and chest in a line, the chest
        // matches the hips, then settles on the spine.
        for (int earlier = 0; earlier < index; ++earlier)
            if (skeleton->IsWithin(limbs[index].bone, limbs[earlier].bone))
                limbs[index].parent = earlier;
        if (!limbs[index].parent)
            data["limbs"].Fail("every limb must hang from the same one");
    }
}

// A capsule reaches its radius below its lower end: ends at 0.5 and 0.1 with radius 0.05 give
// 0.05. The constructor insists on a limb, so the result is never the infinity it starts from.
float RagdollRecipe::LowestPoint(const Pose& pose) const {
    float lowest = kInfinity;
    for (const Limb& limb : limbs) {
        const BonePose bone = pose.InModel(limb.bone);
        lowest =
            std::min(lowest, std::min((bone * limb.shape.a).y, (bone * limb.shape.b).y) - limb.shape.radius);
    }
    return lowest;
}

} // namespace drennholt
