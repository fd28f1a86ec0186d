#pragma once

#include "engine/physics/Shape.h"
#include "engine/scene/Layer.h"

#include <memory>
#include <span>
#include <vector>

class dtNavMesh;

namespace drennholt {

class SceneObject;

/// Who is to walk on a mesh, and how finely it is made.
struct NavMeshSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float stepHeight = 0.32f;
    float slopeLimit = 46;
    /// A gap is sure to be open if it is three cells wider than the agent. Half the size takes four times as
    /// long to bake.
    float cellSize = 0.15f;
};

/// The shapes of the live scenery at and below `root`, to bake a mesh from. Cheap: no triangle is copied.
std::vector<Shape> GatherScenery(const SceneObject& root, LayerMask layers = LayerMask::All());

/// Where an agent's feet can be, in world space. It never changes, so devices may share one.
class NavMesh {
public:
    /// A pure function that needs no device, for a worker thread to run. Only ground that can be walked to
    /// from one of `entrances` is kept, which rules out roofs, table tops and the insides of crates. An
    /// entrance must be within 2 m of its ground. Throws `std::runtime_error` when nothing is left.
    static std::shared_ptr<const NavMesh> Bake(std::span<const Shape> scenery,
                                               std::span<const Vec3> entrances,
                                               const NavMeshSettings& settings = {});

    const Bounds& GetBounds() const { return bounds; }
    const dtNavMesh& Detour() const { return *mesh; }

private:
    NavMesh(std::shared_ptr<dtNavMesh> mesh, const Bounds& bounds) : mesh(std::move(mesh)), bounds(bounds) {}

    std::shared_ptr<dtNavMesh> mesh;
    Bounds bounds;
};

} // namespace drennholt
