#pragma once

#include "engine/core/Files.h"

#include <string_view>

namespace drennholt {

std::string_view Version();

/// $XDG_DATA_HOME/drennholt, or ~/.local/share/drennholt.
Path DefaultProfileFolder();

/// From here on SIGINT, SIGTERM and SIGHUP only set `StopRequested`, so that the program can save and end.
void CatchStopSignals();
bool StopRequested();

} // namespace drennholt
