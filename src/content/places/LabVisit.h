#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// The lab between shifts: its doors open for the main camera when it comes near, and Escape lends the
/// player the pointer.
void OpenLabToVisitors(SceneObject& lab);

} // namespace drennholt
