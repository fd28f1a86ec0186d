#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// The lab between shifts: Escape lends the player the pointer. The portal's door is the portal's own, and
/// moves only as it opens and shuts.
void OpenLabToVisitors(SceneObject& lab);

} // namespace drennholt
