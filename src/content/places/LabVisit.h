#pragma once

#include "content/places/Visitor.h"
#include "engine/scene/Scene.h"

namespace drennholt {

/// The lab between shifts: a colleague is at the computer, and the doors open for whoever comes near.
Visitor& WireLabVisit(Scene& scene);

} // namespace drennholt
