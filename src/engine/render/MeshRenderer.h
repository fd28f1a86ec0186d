#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

class Rig;

struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
};

/// Shows meshes at its object while it is live, lit by the light probes around it. What never moves is
/// cheaper, and better lit, as part of a `Place`.
class MeshRenderer : public Component {
public:
    static constexpr float kFullWeight = 100;

    MeshRenderer() = default;
    explicit MeshRenderer(std::vector<MeshPart> parts) : parts(std::move(parts)) {}
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material)
        : parts{{std::move(mesh), std::move(material)}} {}

    using MakeMesh = std::function<std::shared_ptr<const Mesh>(std::size_t part)>;
    /// With `makeMesh` the parts need only their materials. It is asked for the meshes when they are first
    /// needed, which on a device that does not draw is never.
    void SetParts(std::vector<MeshPart> newParts, MakeMesh makeMesh = {});
    const std::vector<MeshPart>& Parts() const;

    /// One a part: copies that only this renderer uses, made at the first call.
    std::vector<std::shared_ptr<Material>> MaterialInstances();

    /// From 0 to `kFullWeight`. A name that no part has changes nothing.
    float BlendShapeWeight(std::string_view name) const;
    void SetBlendShapeWeight(std::string_view name, float weight);

    /// Poses the parts that have a skin, in the space of the rig's object.
    Ref<Rig> rig;
    /// In the flashlight. A thing held in front of it should not.
    bool castsShadow = true;

private:
    mutable std::vector<MeshPart> parts;
    mutable MakeMesh pendingMeshes;
    std::vector<std::shared_ptr<Material>> instances;
    std::map<std::string, float, std::less<>> weights;
};

} // namespace drennholt
