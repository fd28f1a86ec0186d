#pragma once

#include "engine/core/Text.h"
#include "support/ChildProcess.h"

#include <stdexcept>

namespace drennholt {

/// An X server of the test's own, for real windows.
class VirtualDisplay {
public:
    VirtualDisplay() : VirtualDisplay(1280, 768) {}
    /// Room for windows side by side.
    VirtualDisplay(int width, int height)
        : server({"sh", "-c",
                  "exec Xvfb -displayfd 1 -noreset -screen 0 " + std::to_string(width) + "x" +
                      std::to_string(height) + "x24 2>/dev/null"}) {}

    /// What DISPLAY is to be set to.
    std::string Name() {
        // Xvfb prints the number of the display that it found free, once that is ready.
        if (!server.WaitForOutput("\n"))
            throw std::runtime_error("Xvfb did not start.");
        return ":" + Trim(server.Output());
    }

private:
    ChildProcess server;
};

} // namespace drennholt
