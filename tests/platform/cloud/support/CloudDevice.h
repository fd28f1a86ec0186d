#pragma once

#include "platform/cloud/CloudAccess.h"
#include "support/TestDevice.h"

#include <memory>
#include <optional>

namespace drennholt {

/// A profile folder, and the device that runs on it for the time being.
class CloudDevice : public Referable {
public:
    /// Quits first, if it is running. With no access there is no cloud.
    void Start(std::shared_ptr<CloudAccess> access);
    void Quit();
    /// Leaves the folder as it is at this moment: nothing is saved on the way out.
    void Kill();

    void ShareAccountOf(const CloudDevice& other);

    /// Steps until a synchronisation ends, giving a real server the real time that it needs. Returns whether
    /// it succeeded; the test fails if none ends.
    bool AwaitSync();
    bool Sync();

    TestDevice& operator*() { return *device; }
    TestDevice* operator->() { return &*device; }

    TempFolder profile;
    DeviceSettings settings{.profileFolder = profile.path};

private:
    std::optional<bool> outcome;
    std::optional<TestDevice> device;
};

} // namespace drennholt
