#pragma once

#include "engine/scene/Device.h"
#include "platform/ads/AdService.h"

#include <map>
#include <string>
#include <vector>

namespace drennholt {

/// An ad service that fails when told to, and notes what it is asked for. Needs `ads`.
class FakeAdService : public AdService {
public:
    /// On the current device, before anything has asked for the real one.
    static FakeAdService& Install() {
        const auto fake = std::make_shared<FakeAdService>();
        Device::Current().Provide<AdService>(fake);
        return *fake;
    }

    Error startError;
    /// By unit id.
    std::map<std::string, Error> loadErrors;

    std::string appKey;
    std::string userId;
    /// By unit id, in real seconds.
    std::map<std::string, std::vector<double>> loadTimes;

private:
    Error TryStart(const std::string& key, const std::string& user) override {
        appKey = key;
        userId = user;
        return startError;
    }

    Error TryLoad(const std::string& unitId) override {
        loadTimes[unitId].push_back(Time().UnscaledNow());
        return loadErrors[unitId];
    }
};

} // namespace drennholt
