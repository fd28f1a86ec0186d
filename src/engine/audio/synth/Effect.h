#pragma once

#include "engine/audio/synth/Stroke.h"
#include "engine/core/DataNode.h"

#include <functional>

namespace drennholt {

/// Changes a stroke's samples in place.
using Effect = std::function<void(Samples&, const Stroke&)>;

/// The map's first field names the effect: `{lowpass: 800, q: 2}`.
Effect ReadEffect(const DataNode& node);

} // namespace drennholt
