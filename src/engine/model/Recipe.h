#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/model/Brush.h"
#include "engine/model/Flesh.h"
#include "engine/model/Loft.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace drennholt {

/// A model's file, read and checked, with every base, inclusion, mirror and repeat spelt out. Whatever has
/// a bone is already in the bind pose.
struct Recipe {
    /// Throws `AssetError`.
    static Recipe Read(const DataNode& file);

    /// One for each batch, in the model's space.
    std::vector<Mesh> BuildMeshes() const;

    /// An object of the model. The first is the model itself.
    struct Node {
        std::string name;
        int parent = 0;
        /// In the model's space.
        BonePose pose;
    };

    /// All that one node has of one material.
    struct Batch {
        int node;
        std::shared_ptr<const Material> material;

        bool operator==(const Batch&) const = default;
    };

    struct Solid {
        Loft loft;
        Mat4 matrix;
        Color color;
        int batch;
        int bone;
        /// It bends with the flesh under it.
        bool supple;
    };

    struct Body {
        Flesh flesh;
        int batch;
    };

    std::vector<Node> nodes{1};
    std::vector<Batch> batches;
    std::vector<Solid> solids;
    std::vector<Body> bodies;
    std::vector<Brush> brushes;
    /// How dark the creases get, from 0 to 1.
    float occlusion = 0;
    /// At rest.
    Bounds bounds;

    /// None for a thing without bones.
    std::shared_ptr<const Skeleton> skeleton;
    std::shared_ptr<const AnimatorController> controller;
};

} // namespace drennholt
