#pragma once

#include "engine/core/DataNode.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace drennholt {

class AnimatorController;

/// A thing or a body, made from a recipe; assets/models/README.md says how to write one. The recipe is
/// checked at once, but no mesh is built until one is needed. Any thread may use a model, and copies share
/// their meshes.
class Model {
public:
    /// Reads assets/models/<name>.yaml, once a process. Throws `AssetError`.
    static std::shared_ptr<const Model> Load(std::string_view name);

    explicit Model(const DataNode& recipe);

    /// At rest. It needs no meshes, and may be a little wide around what is turned.
    const Bounds& GetBounds() const;
    /// None for a model without animations.
    const AnimatorController* Controller() const;

    /// The whole model in its own space, nodes included, for scenery. Builds the meshes; for a body that
    /// takes long enough to drop frames, so a loading screen does well to call this ahead of the first draw.
    const std::vector<MeshPart>& Parts() const;

    /// Gives the object a renderer, a child for each node, and the rig and animator if the model has them.
    MeshRenderer& AddTo(SceneObject& object) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};

inline MeshRenderer& AddModel(SceneObject& object, std::string_view name) {
    return Model::Load(name)->AddTo(object);
}

} // namespace drennholt
