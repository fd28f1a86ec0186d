/*
 * Ties a recipe to scene objects and puts off the meshes until they are needed. The constructor
 * reads the recipe, which is enough for the bounds, the controller and the tree of nodes. Both
 * Parts and the callback that AddTo leaves with each renderer go through Shared::Build, which does
 * the slow work once for all copies.
 */
#include "engine/model/Model.h"

#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/model/Recipe.h"
#include "engine/render/MeshBuilder.h"

#include <fmt/core.h>

#include <mutex>

namespace drennholt {

// Has to be owned by a shared_ptr, as the renderers' callbacks take another one from it and so can
// outlive the Model.
struct Model::Shared : std::enable_shared_from_this<Shared> {
    explicit Shared(const DataNode& file) : recipe(Recipe::Read(file)) {}

    void Build() {
        // Threads that arrive during the build wait here until it is done. Afterwards both lists
        // are only read, so they need no lock.
        std::call_once(built, [this] {
            for (std::size_t index = 0; Mesh & mesh : recipe.BuildMeshes()) {
                // Relies on BuildMeshes giving one mesh for each batch, in the order of the
                // batches.
                const Recipe::Batch& batch = recipe.batches[index++];
                inModel.push_back({std::make_shared<const Mesh>(std::move(mesh)), batch.material});
                inNode.push_back(SeenFrom(recipe.nodes[batch.node].pose, inModel.back().mesh));
            }
        });
    }

    static std::shared_ptr<const Mesh> SeenFrom(const BonePose& node,
                                                const std::shared_ptr<const Mesh>& mesh) {
        // A node that does not move anything shares the mesh instead of copying it.
        if (node.Matrix() == Mat4(1))
            return mesh;
        MeshBuilder builder;
        builder.Append(*mesh, node.Inverse().Matrix());
        return builder.Build();
    }

    // Materials are known at once, but the meshes stay null until the callback is asked. It counts
    // parts of this node only, so `batches` leads back: if three batches belong to nodes 0, 1 and
    // 0, part 1 of node 0 is batch 2.
    MeshRenderer& AddRenderer(SceneObject& object, int node, Rig* rig) {
        std::vector<MeshPart> parts;
        std::vector<std::size_t> batches;
        for (std::size_t batch = 0; batch < recipe.batches.size(); ++batch)
            if (recipe.batches[batch].node == node) {
                parts.push_back({nullptr, recipe.batches[batch].material});
                batches.push_back(batch);
            }

        auto& renderer = object.Add<MeshRenderer>();
        renderer.rig = rig;
        renderer.SetParts(std::move(parts), [self = shared_from_this(), batches](std::size_t part) {
            self->Build();
            return self->inNode[batches[part]];
        });
        return renderer;
    }

    const Recipe recipe;
    std::once_flag built;
    // By batch.
    std::vector<MeshPart> inModel;
    // By batch too, but relative to the batch's node, for renderers that sit on that node's
    // object.
    std::vector<std::shared_ptr<const Mesh>> inNode;
};

std::shared_ptr<const Model> Model::Load(std::string_view name) {
    return CachedAsset<Model>(name,
                              [name] { return Model(DataNode::Load(fmt::format("models/{}.yaml", name))); });
}

Model::Model(const DataNode& recipe) : shared(std::make_shared<Shared>(recipe)) {}

const Bounds& Model::GetBounds() const {
    return shared->recipe.bounds;
}

const AnimatorController* Model::Controller() const {
    return shared->recipe.controller.get();
}

const std::vector<MeshPart>& Model::Parts() const {
    shared->Build();
    return shared->inModel;
}

MeshRenderer& Model::AddTo(SceneObject& object) const {
    const Recipe& recipe = shared->recipe;
    Rig* rig = recipe.skeleton ? &object.Add<Rig>(recipe.skeleton) : nullptr;
    if (recipe.controller)
        object.Add<Animator>(recipe.controller);

    // Entry i is the object of node i, and node 0 is the given object itself. A parent must
    // therefore come before its children in the recipe.
    std::vector<SceneObject*> objects{&object};
    for (const Recipe::Node& node : std::span(recipe.nodes).subspan(1)) {
        // Poses are relative to the model, while a child object is placed relative to its parent.
        const BonePose local = recipe.nodes[node.parent].pose.Inverse() * node.pose;
        SceneObject& child = objects[node.parent]->AddChild(node.name, local.position);
        child.SetLocalRotation(local.rotation);
        // The child is not in the list yet, so the list's size is the index of its node.
        shared->AddRenderer(child, static_cast<int>(objects.size()), rig);
        objects.push_back(&child);
    }
    return shared->AddRenderer(object, 0, rig);
}

} // namespace drennholt
