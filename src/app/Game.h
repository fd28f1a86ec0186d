#pragma once

#include "engine/core/Program.h"

#include <optional>
#include <string>

namespace drennholt {

/// What the command line can say.
struct GameOptions {
    Path profileFolder = DefaultProfileFolder();
    /// "HOST:PORT" for every region; empty to follow assets/data/servers.yaml.
    std::string server;
    /// None to follow assets/data/settings.yaml; empty for no cloud, whatever that says.
    std::optional<std::string> cloud;
};

/// Plays in a window, in real time, until the player closes it or the process is asked to stop; then saves.
/// Returns the exit code. Throws, with a message for the player, when the game cannot start.
int RunGame(const GameOptions& options);

} // namespace drennholt
