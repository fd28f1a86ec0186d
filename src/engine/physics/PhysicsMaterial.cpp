/*
 * Builds each material from its entry in one YAML file, by way of the asset cache, and holds both
 * of its numbers to the range 0 to 1.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/core/Assets.h"
#include "engine/core/DataNode.h"

namespace drennholt {

namespace {

float ReadFraction(const DataNode& node) {
    const auto value = node.As<float>();
    // NaN differs from everything, so it fails here too.
    if (value != Clamp01(value))
        node.Fail("must be from 0 to 1");
    return value;
}

} // namespace

const PhysicsMaterial& PhysicsMaterial::Load(std::string_view name) {
    return *CachedAsset<PhysicsMaterial>(name, [name] {
        const DataNode& node = DataNode::Load("data/physics-materials.yaml")[name];
        node.AllowOnly({"friction", "bounciness"});
        return PhysicsMaterial{std::string(name), ReadFraction(node["friction"]),
                               ReadFraction(node["bounciness"])};
    });
}

} // namespace drennholt
