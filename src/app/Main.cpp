#include "engine/core/CommandLine.h"
#include "engine/scene/Device.h"
#include "platform/preferences/Preferences.h"

using namespace drennholt;

int main(int argc, char** argv) {
    CommandLine commandLine("drennholt", "Drennholt Company: go through the portal, and meet the quota.");
    Path profileFolder = DefaultProfileFolder();
    commandLine.add_option("--profile", profileFolder, "The folder that holds the saved profile");

    return commandLine.Run(argc, argv, [&] {
        Device device({.profileFolder = profileFolder, .seed = SystemSeed(), .utcNow = SystemUtcNow()});
        const Device::Scope scope(device);
        LogInfo("Drennholt Company {}, with the profile in {}", Version(), profileFolder.string());
        return Prefs().Save() ? 0 : 1;
    });
}
