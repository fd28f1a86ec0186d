/*
 * Wraps a list of triangles in a Bullet search tree and hands the triangles near a box or a line
 * to a callback. The constructor checks the indices before Bullet sees them, then builds the
 * bounds, the index view and the tree, in that order.
 */
#include "engine/physics/CollisionMesh.h"

#include "engine/physics/internal/Bullet.h"

#include <stdexcept>

namespace drennholt {

namespace {

struct TriangleVisitor final : btTriangleCallback {
    explicit TriangleVisitor(const CollisionMesh::Visit& visit) : visit(visit) {}

    // Bullet calls this during the search, once for each triangle it comes upon.
    void processTriangle(btVector3* corners, int /*part*/, int /*index*/) override {
        visit({FromBullet(corners[0]), FromBullet(corners[1]), FromBullet(corners[2])});
    }

    const CollisionMesh::Visit& visit;
};

} // namespace

CollisionMesh::CollisionMesh(std::vector<Vec3> meshVertices, std::vector<std::uint32_t> meshIndices)
    : vertices(std::move(meshVertices)), indices(std::move(meshIndices)) {
    // The test for emptiness must come first, since an empty range has no maximum. Four indices
    // fail the second test, and an index of 3 among three vertices fails the third.
    if (indices.empty() || indices.size() % 3 != 0 || std::ranges::max(indices) >= vertices.size())
        throw std::invalid_argument("A collision mesh needs whole triangles of its own vertices.");
    for (const Vec3 vertex : vertices)
        bounds.Include(vertex);

    // Bullet keeps pointers into both vectors and copies nothing, so neither may be resized or
    // replaced while the tree lives.
    triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), reinterpret_cast<int*>(indices.data()), 3 * sizeof(indices[0]),
        static_cast<int>(vertices.size()), &vertices[0].x, sizeof(vertices[0]));
    tree = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
}

// Defined here because the Bullet types are only declared in the header, and deleting them needs
// the full types.
CollisionMesh::~CollisionMesh() = default;

void CollisionMesh::VisitWithin(const Bounds& region, const Visit& visit) const {
    TriangleVisitor visitor(visit);
    tree->processAllTriangles(&visitor, ToBullet(region.min), ToBullet(region.max));
}

void CollisionMesh::VisitAlong(Vec3 from, Vec3 to, const Visit& visit) const {
    TriangleVisitor visitor(visit);
    tree->performRaycast(&visitor, ToBullet(from), ToBullet(to));
}

} // namespace drennholt
