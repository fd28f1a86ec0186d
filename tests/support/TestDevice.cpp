/*
 * Drives a device frame by frame without waiting for real time, and keeps each line it logs so
 * that tests can look for them. Errors still in that list at destruction fail the test, unless
 * `TakeError` has removed them. `DeviceTest` builds on this to restart a device on the same
 * profile.
 */
#include "support/TestDevice.h"

#include <algorithm>
#include <cstdlib>

namespace drennholt {

namespace {

DeviceSettings Quietly(DeviceSettings settings) {
    settings.terminalLevel = std::getenv("DRENNHOLT_TEST_LOG") ? LogLevel::Debug : LogLevel::Silent;
    return settings;
}

auto LineWith(LogLevel level, std::string_view text) {
    return
        [=](const auto& line) { return line.first == level && line.second.find(text) != std::string::npos; };
}

} // namespace

TestDevice::TestDevice(DeviceSettings settings) : Device(Quietly(std::move(settings))) {
    log.written.Connect(this,
                        [this](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
}

TestDevice::~TestDevice() {
    // Comes first, so that errors logged while shutting down count too.
    Shutdown();
    // Drops only neighbouring repeats: one error logged on 60 frames running is reported once.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const auto& [level, text] : lines)
        if (level == LogLevel::Error)
            ADD_FAILURE() << "Unexpected error: " << text;
}

void TestDevice::RunFrames(int count, double frame) {
    while (count-- > 0)
        Step(frame);
}

void TestDevice::Run(double seconds, double frame) {
    RunFrames(RoundToInt(seconds / frame), frame);
}

bool TestDevice::RunUntil(const std::function<bool()>& condition, double timeout) {
    // The condition is tried before the first step and again after the last, so 10 seconds allow
    // 600 steps and 601 tries.
    for (int framesLeft = RoundToInt(timeout / kFrame); !Do(condition); --framesLeft) {
        if (framesLeft <= 0)
            return false;
        Step(kFrame);
    }
    return true;
}

bool TestDevice::TakeError(std::string_view text) {
    return std::erase_if(lines, LineWith(LogLevel::Error, text)) > 0;
}

bool TestDevice::Logged(LogLevel level, std::string_view text) const {
    return std::ranges::any_of(lines, LineWith(level, text));
}

void DeviceTest::Restart(UtcTicks away) {
    Stop();
    settings.utcNow += away;
    Start();
}

void DeviceTest::Stop() {
    // Read while the device still exists; the next one starts from this time.
    settings.utcNow = device->clock.UtcNow();
    // As with a real restart, chance does not repeat itself.
    ++settings.seed;
    // The scope refers to the device, so it has to go first.
    scope.reset();
    device.reset();
}

void DeviceTest::Start() {
    scope.emplace(device.emplace(settings));
}

} // namespace drennholt
