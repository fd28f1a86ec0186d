#pragma once

#include "engine/scene/Scene.h"

#include <cstdint>
#include <map>

namespace drennholt {

/// The templates that can be spawned: a service, filled in the same way on every peer before a session
/// starts. Peers know a template by its name.
class NetworkTemplates {
public:
    /// The template's root needs a `NetworkObject`. One of the same name is replaced. The result stays good
    /// as long as the device.
    const Template& Add(Template recipe);

    const Template* Find(std::uint32_t kind) const;

    /// The short form in which a name travels.
    static std::uint32_t KindOf(std::string_view name);

private:
    std::map<std::uint32_t, Template> templates;
};

} // namespace drennholt
