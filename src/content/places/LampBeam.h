#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// The dust lit under a level's lamp: a soft cone in the lamp's colour, down to what it shines on. The spawn
/// director hangs one under each lamp that the level tags, and only on "High".
const Template& LampBeamTemplate();

} // namespace drennholt
