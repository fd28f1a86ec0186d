#pragma once

#include "engine/scene/Device.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drennholt {

/// A device on virtual time. The test fails if it logs an error that nobody has taken.
class TestDevice : public Device, public Referable {
public:
    static constexpr double kFrame = 1.0 / 60;

    /// Its log stays off the terminal unless DRENNHOLT_TEST_LOG is set.
    explicit TestDevice(DeviceSettings settings = {});
    ~TestDevice();

    void RunFrames(int count = 1, double frame = kFrame);
    void Run(double seconds, double frame = kFrame);
    /// False when the time runs out first.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double timeout = 10);

    /// Takes the errors that contain `text`, so that they do not fail the test. False when there was none.
    [[nodiscard]] bool TakeError(std::string_view text);
    /// Whether a line of that level containing `text` has been logged.
    bool Logged(LogLevel level, std::string_view text) const;

private:
    std::vector<std::pair<LogLevel, std::string>> lines;
};

/// A test on one device, which is current throughout and has a profile folder of its own.
class DeviceTest : public testing::Test, public Referable {
protected:
    DeviceTest() { Start(); }

    /// Quits, and starts a new device on the same profile, `away` later by the calendar.
    void Restart(UtcTicks away = 0);
    /// The two halves of a restart, for a test that changes files or `settings` in between.
    void Stop();
    void Start();

    TempFolder profile;
    DeviceSettings settings{.profileFolder = profile.path};
    std::optional<TestDevice> device;

private:
    std::optional<Device::Scope> scope;
};

/// Lets a test act from inside the scene.
struct Probe : Component {
    std::function<void()> onFrame;
    std::function<void()> onTick;

    void OnFrame() override {
        if (onFrame)
            onFrame();
    }
    void OnTick() override {
        if (onTick)
            onTick();
    }
};

} // namespace drennholt
