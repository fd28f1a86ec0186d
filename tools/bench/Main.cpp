#include "engine/core/CommandLine.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-bench", "Measures Drennholt Company, and prints one line of JSON.");
    return commandLine.RunCommand(argc, argv);
}
