/*
 * Builds the list of ground types from the data file, one for each of its fields and in their
 * order, and hands it out through `CachedAsset`. The key of a field serves twice, as the name and
 * as the physics material to load.
 */
#include "game/player/movement/GroundType.h"

#include "engine/core/DataNode.h"

namespace drennholt {

namespace {

constexpr std::string_view kFile = "data/ground-types.yaml";

GroundType Read(const DataNode& node) {
    // A new setting has to be named here as well as read below.
    node.AllowOnly({"footsteps", "volume", "walkSpeed", "sprintSpeed", "sprintBobSpeed", "sprintBobAmount"});
    if (node.Key().size() > GroundType::kLongestName)
        node.Fail("the name is too long");
    // A setting left out gives no value rather than zero, so that `value_or` can fall back to the
    // character's own number.
    const auto optional = [&](std::string_view field) -> std::optional<float> {
        const DataNode* value = node.Find(field);
        return value ? std::optional(value->As<float>()) : std::nullopt;
    };
    return {.name = node.Key(),
            .phyMat = &PhysicsMaterial::Load(node.Key()),
            .footstepSounds = node["footsteps"].LoadWith(AudioClip::LoadTakes),
            .volume = optional("volume"),
            .walkSpeed = optional("walkSpeed"),
            .sprintSpeed = optional("sprintSpeed"),
            .sprintBobSpeed = optional("sprintBobSpeed"),
            .sprintBobAmount = optional("sprintBobAmount")};
}

} // namespace

const std::vector<GroundType>& GroundType::LoadAll() {
    return *CachedAsset<std::vector<GroundType>>(kFile, [] {
        std::vector<GroundType> types;
        for (const DataNode& node : DataNode::Load(kFile).Fields())
            types.push_back(Read(node));
        return types;
    });
}

} // namespace drennholt
