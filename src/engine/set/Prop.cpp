#include "engine/set/Prop.h"

#include "engine/core/Assets.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// One copy a material and state, so that all the dead lamps of a place are still one batch.
std::shared_ptr<const Material> InState(const std::shared_ptr<const Material>& material, Lamp::State state) {
    if (state == Lamp::State::Lit || material->emission == kBlack)
        return material;
    // A loaded model keeps its materials for good, so an address is as good as a name.
    const auto key = fmt::format("{} {}", fmt::ptr(material.get()), EnumName(state));
    return CachedAsset<Material>(key, [&] {
        Material changed = *material;
        changed.flickers = state == Lamp::State::Flickering;
        changed.emissionEnabled = state != Lamp::State::Dead;
        return changed;
    });
}

} // namespace

Prop Prop::NamedBy(const DataNode& name) {
    Prop prop{name.LoadWith(Model::Load)};
    prop.solid = prop.model->GetBounds();

    const DataNode* node = DataNode::Load("sets/props.yaml").Find(name.As<std::string>());
    if (!node)
        return prop;
    node->AllowOnly({"solid", "lamp"});
    if (const DataNode* solid = node->Find("solid")) {
        if (solid->IsMap())
            prop.solid = ReadBox(*solid);
        else if (!solid->As<bool>())
            prop.solid.reset();
    }
    if (const DataNode* lamp = node->Find("lamp"))
        prop.lamp = ReadLamp(*lamp);
    return prop;
}

void Prop::AddTo(Scenery& scenery, const Mat4& matrix, Lamp::State state) const {
    for (const MeshPart& part : model->Parts())
        scenery.Add(part.mesh, InState(part.material, state), matrix);
    if (lamp)
        scenery.lamps.emplace_back(Transformed(*lamp, matrix)).state = state;
}

Bounds ReadBox(const DataNode& node) {
    Bounds box;
    box.Include(node.Get<Vec3>("from"));
    box.Include(node.Get<Vec3>("to"));
    if (glm::any(glm::equal(box.Size(), Vec3(0))))
        node["to"].Fail("must differ from \"from\" along every axis");
    return box;
}

Lamp ReadLamp(const DataNode& node) {
    node.AllowOnly({"at", "direction", "angle", "color", "intensity", "range", "radius", "glow", "state"});
    Lamp lamp{.position = node.Get<Vec3>("at")};
    node.Read("direction", lamp.direction);
    node.Read("angle", lamp.angle);
    node.Read("color", lamp.color);
    node.Read("intensity", lamp.intensity);
    node.Read("range", lamp.range);
    node.Read("radius", lamp.radius);
    node.Read("glow", lamp.glow);
    node.Read("state", lamp.state);
    return lamp;
}

Lamp Transformed(Lamp lamp, const Mat4& matrix) {
    lamp.position = matrix * Vec4(lamp.position, 1);
    lamp.direction = Normalized(Vec3(matrix * Vec4(lamp.direction, 0)));
    return lamp;
}

} // namespace drennholt
