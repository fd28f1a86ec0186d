#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace drennholt {

class NavQuery;

/// Offers a mesh to agents and queries for as long as it is live. Several may be, but no path leads from one
/// to another. The mesh stays where it was baked, wherever the object goes.
class NavSurface final : public Component {
public:
    explicit NavSurface(std::shared_ptr<const NavMesh> mesh);
    ~NavSurface() override;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<const NavMesh> mesh;
    std::unique_ptr<NavQuery> query;
};

} // namespace drennholt
