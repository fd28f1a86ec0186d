#pragma once

#include "engine/core/Assets.h"
#include "support/ChildProcess.h"

namespace drennholt {

/// The real game on `profile`, from a working directory that has no assets, and with no sound device. Each
/// entry of `settings` is as `ChildProcess` takes it. Mesa leaks.
inline ChildProcess StartGame(const Path& profile, std::vector<std::string> settings) {
    settings.insert(settings.end(),
                    {"WAYLAND_DISPLAY", "ALSOFT_DRIVERS=none", "ASAN_OPTIONS=detect_leaks=0"});
    return ChildProcess({"env", "--chdir=/", BuiltPath("bin/drennholt"), "--profile", profile.string()},
                        settings);
}

} // namespace drennholt
