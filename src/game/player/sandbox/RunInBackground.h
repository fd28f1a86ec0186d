#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// Notes in the log that the game goes on while it is out of sight, which it always does.
class RunInBackground : public Component {
    void OnCreate() override { LogInfo("The game keeps running in the background."); }
};

} // namespace drennholt
