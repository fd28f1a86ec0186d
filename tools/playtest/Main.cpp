#include "engine/core/CommandLine.h"
#include "engine/core/EnumNames.h"
#include "playtest/Sounds.h"
#include "playtest/Tour.h"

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

    TourSettings tourSettings;
    std::pair size(tourSettings.width, tourSettings.height);
    std::string quality(EnumName(tourSettings.quality));
    CLI::App& tour = commandLine.AddCommand("tour", "Writes a PNG of every place, model and screen", [&] {
        std::tie(tourSettings.width, tourSettings.height) = size;
        tourSettings.quality = *ParseEnum<Quality>(quality);
        TakeTour(tourSettings);
        return 0;
    });
    tour.add_option("--shots", tourSettings.folder, "The folder to write into")->required();
    tour.add_option("--only", tourSettings.only, "Only the stops with this in their names");
    tour.add_option("--size", size, "In pixels; 1280x720 by default")
        ->type_name("WxH")
        ->delimiter('x')
        ->check(CLI::Range(16, 8192));
    tour.add_option("--quality", quality, "High by default")->check(CLI::IsMember({"Low", "High"}));

    return commandLine.RunCommand(argc, argv);
}
