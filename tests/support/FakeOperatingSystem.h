#pragma once

#include "engine/scene/Device.h"
#include "platform/system/OperatingSystem.h"

#include <set>
#include <string>
#include <vector>

namespace drennholt {

/// A system that can refuse permissions, can be a phone, and notes what it is asked for. Needs `system`.
class FakeOperatingSystem : public OperatingSystem {
public:
    /// On the current device, before anything has asked for the real one.
    static FakeOperatingSystem& Install() {
        const auto fake = std::make_shared<FakeOperatingSystem>();
        Device::Current().Provide<OperatingSystem>(fake);
        return *fake;
    }

    void BecomeAndroid13() {
        info.platform = "Android";
        info.android = {.brand = "acme",
                        .manufacturer = "Acme",
                        .device = "brick",
                        .model = "Brick 3",
                        .release = "13",
                        .apiLevel = 33,
                        .supportedAbis = {"arm64-v8a", " ", "armeabi-v7a"}};
    }

    const SystemInfo& Info() const override { return info; }
    bool HasPermission(std::string_view permission) const override { return !refused.contains(permission); }
    void RequestPermission(std::string_view permission, int) override { requested.emplace_back(permission); }
    void ShowRatingPrompt() override { ++ratingPrompts; }

    SystemInfo info{.platform = "Linux"};
    std::set<std::string_view> refused;

    std::vector<std::string> requested;
    std::vector<std::string> opened;
    int ratingPrompts = 0;

private:
    bool LaunchBrowser(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
};

} // namespace drennholt
