#pragma once

#include "engine/render/Floorplan.h"
#include "engine/render/MeshRenderer.h"

#include <span>
#include <vector>

namespace drennholt {

/// A light that is baked into scenery, at no cost a frame. Its fitting is scenery like any other: put the
/// lamp a few centimetres clear of it.
struct Lamp {
    enum class State {
        Lit,
        /// All flickering lamps are on one failing circuit, with the materials that have `flickers`.
        Flickering,
        Dead,
    };

    Vec3 position{};
    Vec3 direction = -kUp;
    /// The whole width of its cone: 180 for a ceiling panel, 360 for a bare bulb.
    float angle = 180;
    Color color = kWhite;
    /// At 1, a surface two metres away that faces the lamp shows about its own colour.
    float intensity = 1;
    /// Where it has faded to nothing. The bake's time grows with the square of this.
    float range = 8;
    /// Of the part that shines. A bigger lamp casts softer shadows.
    float radius = 0.3f;
    /// The radius of the halo that the camera sees around it; 0 for none.
    float glow = 0.8f;
    State state = State::Lit;
};

/// Everything of a place that never moves, in world space, as plain data to bake. Large flat faces get their
/// light from a light map, and so need no more triangles than their shape does.
struct Scenery {
    struct Piece {
        MeshPart part;
        Mat4 matrix{1};
    };

    void Add(std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material,
             const Mat4& matrix = Mat4(1)) {
        pieces.push_back({{std::move(mesh), std::move(material)}, matrix});
    }

    void Add(std::span<const MeshPart> parts, const Mat4& matrix = Mat4(1)) {
        for (const MeshPart& part : parts)
            pieces.push_back({part, matrix});
    }

    Bounds WorldBounds() const {
        Bounds all;
        for (const Piece& piece : pieces)
            all.Include(piece.part.mesh->bounds.Transformed(piece.matrix));
        return all;
    }

    /// The opaque ones block light, from either side. Keep each to a room or less, so that it can be culled.
    std::vector<Piece> pieces;
    std::vector<Lamp> lamps;
    /// If it has one, a camera in one of its rooms draws only what is in the rooms that it can see into.
    Floorplan floorplan;
    /// The light where no lamp reaches: how a white wall looks there.
    Color ambient{0.13f, 0.14f, 0.16f};
    /// How much of the light that surfaces throw back is kept; 1 is about true.
    float bounce = 1;
};

} // namespace drennholt
