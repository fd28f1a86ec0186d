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

/// Gives the pages that freed memory has left behind back to the system. Each thread allocates from a pool of
/// its own, so the scratch of a long job on a worker would otherwise stay with the process for good. It takes
/// a few milliseconds, so call it after big jobs, not after every frame.
void ReturnFreedMemory();

} // namespace drennholt
