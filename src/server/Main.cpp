#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "net/transport/RelayServer.h"

using namespace drennholt;

int main(int argc, char** argv) {
    ServerSettings settings;
    CommandLine commandLine(
        "drennholt-server",
        "Holds the rooms of Drennholt Company, for any number of regions, on one UDP port.");
    commandLine.add_option("--listen", settings.listen.host, "The IPv4 address to listen on")
        ->capture_default_str();
    commandLine.add_option("--port", settings.listen.port, "The UDP port; 0 takes any that is free")
        ->capture_default_str();
    commandLine.add_option("--max-players", settings.relay.maxPlayers, "How many players a room holds")
        ->check(CLI::Range(1, protocol::kMaxPlayersPerRoom))
        ->capture_default_str();

    return commandLine.Run(argc, argv, [&] {
        CatchStopSignals();
        RelayServer server(settings);
        LogInfo("Listening on {} (UDP), with up to {} players in a room.", server.Address().Text(),
                settings.relay.maxPlayers);
        server.Run(StopRequested);
        LogInfo("Stopped.");
        return 0;
    });
}
