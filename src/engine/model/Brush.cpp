/*
 * Adds one stroke to a blend shape as offsets of positions and normals, leaving the mesh's own
 * vertices as they are. Each stroke is thus measured on the unshaped mesh, and strokes on the same
 * shape simply add up.
 */
#include "engine/model/Brush.h"

namespace drennholt {

void Brush::ApplyTo(Mesh& mesh) const {
    const Mat4 inverse = glm::inverse(matrix);
    const auto shiftAt = [&](Vec3 point) {
        const Vec3 local = inverse * Vec4(point, 1);
        // Measured in radii: full up to 0.5, half at 0.75, and nothing from 1 on.
        const float weight = 1 - glm::smoothstep(0.5f, 1.0f, Length(local / radii));
        return Mat3(matrix) * ((move + local * (grow - 1.0f)) * weight);
    };

    BlendShape* shape = nullptr;
    for (std::size_t index = 0; index < mesh.vertices.size(); ++index) {
        const Vertex& vertex = mesh.vertices[index];
        const Vec3 shift = shiftAt(vertex.position);
        if (shift == Vec3{})
            continue;
        // Made only at the first vertex that moves, with a zero offset for every vertex, so that
        // indices match the mesh's.
        if (!shape) {
            const auto found = std::ranges::find(mesh.blendShapes, blendShape, &BlendShape::name);
            const std::vector<Vec3> none(mesh.vertices.size(), Vec3{});
            shape = found != mesh.blendShapes.end() ? &*found
                                                    : &mesh.blendShapes.emplace_back(blendShape, none, none);
        }

        // The new normal comes from what the stroke does to two short steps along the surface.
        constexpr float kStep = 1e-3f;
        const Quat frame = LookRotation(vertex.normal);
        const auto stretched = [&](Vec3 along) {
            return along + (shiftAt(vertex.position + along * kStep) - shift) / kStep;
        };
        shape->positions[index] += shift;
        shape->normals[index] +=
            Normalized(glm::cross(stretched(frame * kRight), stretched(frame * kUp))) - vertex.normal;
    }
}

} // namespace drennholt
