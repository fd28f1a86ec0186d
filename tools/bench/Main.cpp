#include "bench/FrameBench.h"
#include "engine/core/CommandLine.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-bench", "Measures Drennholt Company, and prints one line of JSON.");

    std::string onlyPlaces;
    CLI::App& frame = commandLine.AddCommand("frame", "Times the drawing of each place", [&] {
        fmt::print("{}\n", MeasureFrames(onlyPlaces));
        return 0;
    });
    frame.add_option("--only", onlyPlaces, "Only the places with this in their names");

    return commandLine.RunCommand(argc, argv);
}
