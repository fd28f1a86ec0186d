#pragma once

#include <string>
#include <string_view>

namespace drennholt {

/// What a collider is made of. There is one of each name for the life of the process, so materials are
/// compared by address.
struct PhysicsMaterial {
    /// From assets/data/physics-materials.yaml. Throws `AssetError` for a name that is not there.
    static const PhysicsMaterial& Load(std::string_view name);

    std::string name;
    float friction = 0;
    float bounciness = 0;
};

} // namespace drennholt
