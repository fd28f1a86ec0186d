/*
 * Lends `NavWorld` a query on its mesh from enable to disable.
 */
#include "engine/navigation/NavSurface.h"

#include "engine/navigation/internal/NavWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

NavSurface::NavSurface(std::shared_ptr<const NavMesh> mesh) : mesh(std::move(mesh)) {}

NavSurface::~NavSurface() = default;

void NavSurface::OnEnable() {
    query = std::make_unique<NavQuery>(mesh);
    Service<NavWorld>().meshes.push_back(query.get());
}

void NavSurface::OnDisable() {
    // Must come before the reset, after which `query.get()` is null and no longer finds the entry.
    std::erase(Service<NavWorld>().meshes, query.get());
    query.reset();
}

} // namespace drennholt
