#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// Where a platform that asks for consent to tracking would do so. None of ours does.
class AppTrackingManager : public Component {};

} // namespace drennholt
