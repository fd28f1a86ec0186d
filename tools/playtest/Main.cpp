#include "engine/core/CommandLine.h"
#include "playtest/Sounds.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt-playtest", "Plays Drennholt Company without a window.");

    Path soundFolder;
    std::vector<std::string> soundNames;
    CLI::App& sounds = commandLine.AddCommand("sounds", "Writes sound recipes as WAV files", [&] {
        WriteSounds(soundFolder, soundNames);
        return 0;
    });
    sounds.add_option("--out", soundFolder, "The folder to write into")->required();
    sounds.add_option("names", soundNames, "The recipes; all of them by default");

    return commandLine.RunCommand(argc, argv);
}
