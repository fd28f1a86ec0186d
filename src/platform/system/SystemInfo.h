#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drennholt {

struct AndroidBuild {
    std::string brand;
    std::string manufacturer;
    std::string device;
    std::string model;
    std::string release;
    int apiLevel = 0;
    std::vector<std::string> supportedAbis;
};

/// This build, and the machine that it runs on. A text that the system does not give is empty.
struct SystemInfo {
    static SystemInfo OfThisMachine();

    std::string bundleId;
    /// Built for debugging or with the sanitizers.
    bool isDevelopmentBuild = false;

    /// "Linux"
    std::string platform;
    std::string osVersion;
    std::string deviceModel;
    std::string deviceName;
    std::string processorType;
    int memoryMegabytes = 0;
    /// None on any other platform.
    std::optional<AndroidBuild> android;
};

} // namespace drennholt
