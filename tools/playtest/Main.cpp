#include "engine/core/CommandLine.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-playtest", "Plays Drennholt Company without a window.");
    return commandLine.RunCommand(argc, argv);
}
