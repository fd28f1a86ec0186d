/*
 * Reads how a room is finished and turns its shell into meshes for the floor, the ceiling and the
 * bands of the wall. From() makes sure that the bands rise and closes them with the wall, and
 * Finish() relies on that order as it cuts strips from the floor up.
 */
#include "engine/set/RoomStyle.h"

#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/MeshBuilder.h"

namespace drennholt {

RoomStyle RoomStyle::From(const DataNode& node) {
    node.AllowOnly({"floor", "ground", "ceiling", "wall", "bands", "rough"});
    RoomStyle style{Material::From(node["floor"]), Material::From(node["ceiling"]),
                    node["ground"].LoadWith(PhysicsMaterial::Load).name};
    if (const DataNode* rough = node.Find("rough")) {
        rough->AllowOnly({"depth", "size"});
        style.rough = {rough->Get<float>("depth"), rough->Get<float>("size")};
        // HollowAt() in Rock.cpp divides by this size.
        if (style.rough->size <= 0)
            (*rough)["size"].Fail("must be above 0");
    }
    for (const DataNode& band : node.Items("bands")) {
        band.AllowOnly({"upTo", "material", "depth"});
        const auto upTo = band.Get<float>("upTo");
        // The first band is compared with 0, so 0.12 and then 1 is accepted, while 0.12 twice, or
        // a first band at 0, fails.
        if (upTo <= (style.bands.empty() ? 0 : style.bands.back().upTo))
            band["upTo"].Fail("each band must end above the one before");
        style.bands.push_back({upTo, Material::From(band["material"]), band.Get("depth", 0.0f)});
    }
    // Added even when there are no `bands`, so Wall() has a last entry to return.
    style.bands.push_back({kInfinity, Material::From(node["wall"])});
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
                panel.AddTo(builder);
        keep(facing == kUp ? floor : ceiling);
    }

    float bottom = floorHeight;
    for (const Band& band : bands) {
        const float top = floorHeight + band.upTo;
        for (const Panel& panel : shell) {
            // With the floor at 2, a band up to 0.12 takes the strip from 2 to 2.12, and the next
            // band starts there.
            const Panel strip = panel.Between(bottom, top);
            if (strip.area.IsEmpty())
                continue;
            if (band.depth > 0)
                builder.AddBox(strip.Extruded(band.depth));
            else
                strip.AddTo(builder);
        }
        keep(band.material);
        bottom = top;
    }
    return parts;
}

} // namespace drennholt
