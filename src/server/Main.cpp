/*
 * Turns the command line into settings, then runs a UDP relay for rooms and, if asked, a cloud
 * save server beside it. The flags are bound by reference to `settings` and `cloud`, which live in
 * `main` and so outlast the parsing. Once the flags are read, the callback builds the relay, then
 * the cloud server, and stays in `server.Run` until a stop is requested.
 */
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "net/cloudhost/CloudServer.h"
#include "net/transport/RelayServer.h"

using namespace drennholt;

namespace {

/// Returns the flag that turns the cloud on.
CLI::Option* AddCloudFlags(CommandLine& commandLine, CloudServerSettings& cloud) {
    // The other cloud flags name this option in `needs`, so giving one of them without
    // `--cloud-port` is a command line error.
    CLI::Option* port = commandLine.add_option(
        "--cloud-port", cloud.port, "Also keep cloud saves, on this TCP port; 0 takes any that is free");
    commandLine.add_option("--data", cloud.dataFolder, "The folder that holds the cloud saves")
        ->type_name("DIR")
        ->capture_default_str()
        ->needs(port);
    commandLine
        .add_option("--database", cloud.database,
                    "Keep them in PostgreSQL instead, which several servers can share. Other users can read "
                    "a command line, so give an address with a password in the environment")
        ->type_name("postgresql://...")
        ->envname("DRENNHOLT_DATABASE");

    // `ExistingFile` is checked during parsing, so a wrong path is refused before a server starts.
    const auto addPemFile = [&](const std::string& flag, Path& file, const std::string& description) {
        return commandLine.add_option(flag, file, description)->check(CLI::ExistingFile)->needs(port);
    };
    CLI::Option* certificate =
        addPemFile("--certificate", cloud.certificate, "Serve cloud saves over TLS, with this chain (PEM)");
    CLI::Option* key = addPemFile("--private-key", cloud.privateKey, "The certificate's key (PEM)");
    // Each needs the other, so a certificate without its key is refused, and so is a key without
    // its certificate.
    certificate->needs(key);
    key->needs(certificate);

    // What a client may cost. Players behind one address (a household, a LAN) share its bounds.
    commandLine.add_option("--cloud-connections", cloud.limits.connections, "Cloud connections open at once")
        ->check(CLI::Range(1, 100'000))
        ->capture_default_str()
        ->needs(port);
    commandLine
        .add_option("--cloud-connections-per-address", cloud.limits.connectionsPerAddress,
                    "Cloud connections open at once from one address")
        ->check(CLI::Range(1, 100'000))
        ->capture_default_str()
        ->needs(port);
    commandLine
        .add_option("--cloud-request-seconds", cloud.limits.requestSeconds,
                    "Seconds that a client has to send its whole request, and again to take the answer")
        ->check(CLI::Range(0.1, 3600.0))
        ->capture_default_str()
        ->needs(port);
    // Zero is accepted here and for `--max-accounts`, while the connection limits start at 1.
    commandLine
        .add_option("--new-accounts-per-hour", cloud.accounts.newPerAddressPerHour,
                    "Cloud accounts that one address may make in an hour")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str()
        ->needs(port);
    commandLine
        .add_option("--max-accounts", cloud.accounts.most,
                    "Cloud accounts in the whole store, beyond which no more are made")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str()
        ->needs(port);
    return port;
}

std::unique_ptr<CloudServer> ServeCloud(const CloudServerSettings& settings) {
    auto server = std::make_unique<CloudServer>(settings);
    // The address comes from the server and not from the settings, where a port of 0 would say
    // nothing of the one in use.
    LogInfo("Cloud saves are at {} and are kept in {}.", server->Url(),
            settings.database.empty() ? settings.dataFolder.string() : "PostgreSQL");
    if (settings.certificate.empty())
        LogInfo("With no --certificate, games on other machines need a TLS proxy in front of that port.");
    return server;
}

} // namespace

int main(int argc, char** argv) {
    ServerSettings settings;
    CommandLine commandLine(
        "drennholt-server",
        "Holds the rooms of Drennholt Company, for any number of regions, on one UDP port, and if asked "
        "its cloud saves.");
    commandLine.add_option("--listen", settings.listen.host, "The IPv4 address to listen on")
        ->capture_default_str();
    commandLine.add_option("--port", settings.listen.port, "The UDP port; 0 takes any that is free")
        ->capture_default_str();
    commandLine.add_option("--max-players", settings.relay.maxPlayers, "How many players a room holds")
        ->check(CLI::Range(1, protocol::kMaxPlayersPerRoom))
        ->capture_default_str();
    commandLine
        .add_option("--max-connections", settings.maxConnections,
                    "Players connected at once, in rooms or looking at the list")
        ->check(CLI::Range(1, 4000))
        ->capture_default_str();
    commandLine
        .add_option("--max-connections-per-address", settings.maxConnectionsPerAddress,
                    "Players connected at once from one address; those behind one router share it")
        ->check(CLI::Range(1, 4000))
        ->capture_default_str();
    // Swaps the last part of the game's default profile path, so the cloud saves get a folder next
    // to it. This has to be set before the flags are added, because `capture_default_str` takes
    // the value for the help text at that moment.
    CloudServerSettings cloud{.dataFolder = DefaultProfileFolder().replace_filename("drennholt-server")};
    const CLI::Option* cloudPort = AddCloudFlags(commandLine, cloud);

    return commandLine.Run(argc, argv, [&] {
        // Comes first, so that a stop signal during start-up is already caught.
        CatchStopSignals();
        RelayServer server(settings);
        // The cloud has no address flag of its own and follows `--listen`. The copy must precede
        // `ServeCloud`, which builds its server from these settings.
        cloud.host = settings.listen.host;
        // The option converts to whether it was given, not to its value, so `--cloud-port 0` also
        // starts the cloud. Being declared after the relay, the cloud server is destroyed before
        // it.
        const std::unique_ptr<CloudServer> cloudServer = *cloudPort ? ServeCloud(cloud) : nullptr;
        LogInfo("Listening on {} (UDP), with up to {} players in a room.", server.Address().Text(),
                settings.relay.maxPlayers);
        server.Run(StopRequested);
        LogInfo("Stopped.");
        return 0;
    });
}
