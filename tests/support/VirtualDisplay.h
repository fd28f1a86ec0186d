#pragma once

#include "engine/core/Text.h"
#include "support/ChildProcess.h"

#include <stdexcept>

namespace drennholt {

/// An X server of the test's own, for real windows.
class VirtualDisplay {
public:
    /// What DISPLAY is to be set to.
    std::string Name() {
        // Xvfb prints the number of the display that it found free, once that is ready.
        if (!server.WaitForOutput("\n"))
            throw std::runtime_error("Xvfb did not start.");
        return ":" + Trim(server.Output());
    }

private:
    ChildProcess server{{"sh", "-c", "exec Xvfb -displayfd 1 -noreset -screen 0 1280x768x24 2>/dev/null"}};
};

} // namespace drennholt
