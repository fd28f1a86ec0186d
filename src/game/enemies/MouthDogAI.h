#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// An empty marker that a dog's body carries; it has no behaviour.
class MouthDogAI : public Component {};

} // namespace drennholt
