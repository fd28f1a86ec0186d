/*
 * Offers each benchmark as a subcommand that prints its result as a line on standard output.
 * Options are bound to local variables, which parsing fills before the chosen callback reads them.
 * Nothing is measured until `RunCommand` at the end.
 */
#include "bench/FrameBench.h"
#include "bench/LevelBench.h"
#include "bench/RelayBench.h"
#include "bench/SimulationBench.h"
#include "bench/TrafficBench.h"
#include "engine/core/CommandLine.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-bench", "Measures Drennholt Company, and prints one line of JSON.");

    // Captured by reference, so it has to live in `main` until the command has run.
    std::string onlyPlaces;
    CLI::App& frame = commandLine.AddCommand("frame", "Times the drawing of each place", [&] {
        // The measurement finishes before anything is printed, so one that throws leaves no
        // partial line.
        fmt::print("{}\n", MeasureFrames(onlyPlaces));
        return 0;
    });
    frame.add_option("--only", onlyPlaces, "Only the places with this in their names");

    RelayBenchOptions relayOptions;
    CLI::App& relay = commandLine.AddCommand("relay", "Loads the server with players on loopback", [&] {
        fmt::print("{}\n", MeasureRelay(relayOptions));
        return 0;
    });
    // The range is checked during parsing, so a bad value never reaches the benchmark. The least,
    // 4, fills a single room.
    relay.add_option("--players", relayOptions.players, "In rooms of four")->check(CLI::Range(4, 2000));
    // Applies to each run, so 10 means 20 seconds under load.
    relay.add_option("--seconds", relayOptions.seconds, "For each of the two runs")
        ->check(CLI::Range(0.1, 60.0));

    std::string onlyLevels;
    CLI::App& level = commandLine.AddCommand("level", "Times the building of each level", [&] {
        fmt::print("{}\n", MeasureLevels(onlyLevels));
        return 0;
    });
    level.add_option("--only", onlyLevels, "Only the levels with this in their names");

    commandLine.AddCommand("simulation", "Times the game's step with players, enemies and items in a level",
                           [] {
                               fmt::print("{}\n", MeasureSimulation());
                               return 0;
                           });
    // A field whose option is not given keeps the default from the struct.
    TrafficBenchOptions trafficOptions;
    CLI::App& traffic = commandLine.AddCommand(
        "traffic", "Counts what the busiest of four players sends and receives in a level with enemies", [&] {
            fmt::print("{}\n", MeasureTraffic(trafficOptions));
            return 0;
        });
    traffic.add_option("--seconds", trafficOptions.seconds, "Of play in the level; 60 by default")
        ->check(CLI::Range(5.0, 300.0));
    traffic.add_option("--seed", trafficOptions.seed, "For the devices' chance; 1 by default");
    traffic.add_flag("--breakdown", trafficOptions.breakdown,
                     "Also where the busiest player's bytes went, by message and object");

    // Parses the arguments and runs the callback; its result is the process's exit code.
    return commandLine.RunCommand(argc, argv);
}
