#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// The lab, the tunnel behind its portal and the sales room, with their machines and sounds. Every spot of
/// assets/sets/lab.yaml is a child of the result.
SceneObject& WireLab(Scene& scene);

} // namespace drennholt
