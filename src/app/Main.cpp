/*
 * Binds the command-line options to a GameOptions and starts the game with it.
 */
#include "app/Game.h"
#include "engine/core/CommandLine.h"

using namespace drennholt;

int main(int argc, char** argv) {
    GameOptions options;
    CommandLine commandLine("drennholt", "Drennholt Company: go through the portal, and meet the quota.");
    commandLine.add_option("--profile", options.profileFolder, "The folder that holds the saved profile")
        ->type_name("DIR")
        ->capture_default_str();
    commandLine.add_option("--server", options.server, "The server to play together on, whatever the region")
        ->type_name("HOST:PORT");
    // Bound to an optional, so that leaving it out stays distinct from giving an empty value.
    commandLine.add_option("--cloud", options.cloud, "The server that keeps a copy of the profile")
        ->type_name("URL");

    // The lambda captures the options by reference, so the game sees the values as they stand when
    // it is called.
    return commandLine.Run(argc, argv, [&] { return RunGame(options); });
}
