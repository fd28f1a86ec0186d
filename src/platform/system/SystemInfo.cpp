/*
 * Describes the machine from `uname`, `sysconf` and a few system text files, where a file that
 * cannot be opened or has no matching line gives an empty text.
 */
#include "platform/system/SystemInfo.h"

#include "engine/core/Text.h"

#include <fmt/core.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace drennholt {

namespace {

constexpr long kBytesPerMegabyte = 1 << 20;

/// What follows `start` on the first line that begins with it.
std::string ReadLine(const char* path, std::string_view start = {}) {
    // Every line starts with an empty `start`, so without one this returns the first line.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(start))
            return Trim(line.substr(start.size()));
    return {};
}

} // namespace

SystemInfo SystemInfo::OfThisMachine() {
    utsname kernel{};
    uname(&kernel);
    const std::string distribution = ReplaceAll(ReadLine("/etc/os-release", "PRETTY_NAME="), "\"", "");
    // Where no line has this label, the kernel's machine name stands in below.
    const std::string processor = ReadLine("/proc/cpuinfo", "model name\t:");

    // The memory product is a long until it is divided: 4194304 pages of 4096 bytes give 16384
    // megabytes.
    return {
        .bundleId = "com.drennholt.company",
        .isDevelopmentBuild = DRENNHOLT_DEVELOPMENT != 0,
        .platform = kernel.sysname,
        .osVersion = Trim(fmt::format("{} {} {}", kernel.sysname, kernel.release, distribution)),
        .deviceModel = ReadLine("/sys/class/dmi/id/product_name"),
        .deviceName = kernel.nodename,
        .processorType = processor.empty() ? kernel.machine : processor,
        .memoryMegabytes = static_cast<int>(sysconf(_SC_PHYS_PAGES) * getpagesize() / kBytesPerMegabyte),
    };
}

} // namespace drennholt
