/*
 * Runs one device after another on the same profile folder and waits for their synchronisations.
 * Start connects a handler that notes each outcome, and AwaitSync runs frames until there is one.
 */
#include "platform/cloud/support/CloudDevice.h"

#include "platform/cloud/CloudStore.h"

#include <thread>

namespace drennholt {

void CloudDevice::Start(std::shared_ptr<CloudAccess> access) {
    Quit();
    device.emplace(settings);
    if (access)
        device->Provide<CloudAccess>(std::move(access));
    device->Get<CloudStore>().synchronizeCompleted.Connect(this, [this](bool success) { outcome = success; });
}

void CloudDevice::Quit() {
    // The next device goes on from the time at which this one stopped.
    if (device)
        settings.utcNow = device->clock.UtcNow();
    device.reset();
}

void CloudDevice::Kill() {
    // The copy is made before Quit, so whatever quitting writes is wiped and the earlier state put
    // back.
    const TempFolder asItWas;
    copy(profile.path, asItWas.path, std::filesystem::copy_options::recursive);
    Quit();
    remove_all(profile.path);
    copy(asItWas.path, profile.path, std::filesystem::copy_options::recursive);
}

void CloudDevice::ShareAccountOf(const CloudDevice& other) {
    copy(other.profile / "account", profile / "account", std::filesystem::copy_options::overwrite_existing);
}

bool CloudDevice::AwaitSync() {
    // Forgets an earlier outcome, which would otherwise end the wait at once.
    outcome.reset();
    const double deadline = MonotonicSeconds() + 60;
    while (!outcome && MonotonicSeconds() < deadline) {
        device->RunFrames();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(outcome.has_value()) << "No synchronisation ended.";
    return outcome.value_or(false);
}

bool CloudDevice::Sync() {
    device->Do([] { Cloud().Synchronize(); });
    return AwaitSync();
}

} // namespace drennholt
