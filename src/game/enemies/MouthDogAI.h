#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// Kept without fields or behaviour; no template carries it, and the hound is `HoundAI`.
class MouthDogAI : public Component {};

} // namespace drennholt
