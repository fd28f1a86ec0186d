#include "engine/set/RoomStyle.h"

#include "engine/render/MeshBuilder.h"

namespace drennholt {

namespace {

void AddPanel(MeshBuilder& builder, const Panel& panel) {
    const Vec3 up = panel.normal.y == 0 ? kUp : kForward;
    const Vec3 half = panel.area.Size() / 2.0f;
    const Vec3 toTop = up * half;
    const Vec3 toRight = glm::cross(panel.normal, up) * half;
    // Snapped to the area's own corners, so that neighbours meet to the bit.
    const auto corner = [&](Vec3 offset) {
        return glm::mix(panel.area.min, panel.area.max, glm::greaterThan(offset, Vec3(0)));
    };
    builder.AddQuad(corner(toTop - toRight), corner(toTop + toRight), corner(toRight - toTop),
                    corner(-toTop - toRight));
}

} // namespace

RoomStyle RoomStyle::NamedBy(const DataNode& name) {
    const DataNode* node = DataNode::Load("sets/styles.yaml").Find(name.As<std::string>());
    if (!node)
        name.Fail("assets/sets/styles.yaml has no such style");
    node->AllowOnly({"floor", "ground", "ceiling", "wall", "bands"});

    RoomStyle style{Material::From((*node)["floor"]), Material::From((*node)["ceiling"]),
                    node->Get<std::string>("ground")};
    for (const DataNode& band : node->Items("bands")) {
        band.AllowOnly({"upTo", "material", "depth"});
        const auto upTo = band.Get<float>("upTo");
        if (upTo <= (style.bands.empty() ? 0 : style.bands.back().upTo))
            band["upTo"].Fail("each band must end above the one before");
        style.bands.push_back({upTo, Material::From(band["material"]), band.Get("depth", 0.0f)});
    }
    style.bands.push_back({kInfinity, Material::From((*node)["wall"])});
    return style;
}

std::vector<MeshPart> RoomStyle::Finish(std::span<const Panel> shell, float floorHeight) const {
    std::vector<MeshPart> parts;
    MeshBuilder builder;
    const auto keep = [&](const std::shared_ptr<const Material>& material) {
        if (!builder.IsEmpty())
            parts.push_back({builder.Build(), material});
    };

    for (const Vec3 facing : {kUp, -kUp}) {
        for (const Panel& panel : shell)
            if (panel.normal == facing)
                AddPanel(builder, panel);
        keep(facing == kUp ? floor : ceiling);
    }

    float bottom = floorHeight;
    for (const Band& band : bands) {
        const float top = floorHeight + band.upTo;
        for (const Panel& panel : shell) {
            const Panel strip = panel.Between(bottom, top);
            if (strip.area.IsEmpty())
                continue;
            if (band.depth > 0)
                builder.AddBox(strip.Extruded(band.depth));
            else
                AddPanel(builder, strip);
        }
        keep(band.material);
        bottom = top;
    }
    return parts;
}

} // namespace drennholt
