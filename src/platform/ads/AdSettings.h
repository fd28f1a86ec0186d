#pragma once

#include <string>

namespace drennholt {

/// Who this build is to the ad service. Never shown or logged. A device's service: to use other values, set
/// them before the services are wired.
struct AdSettings {
    /// Nine lower-case hexadecimal digits.
    std::string appKey = "000000000";
    // Sixteen lower-case letters and digits each.
    std::string rewardedUnitId = "rewarded00000000";
    std::string interstitialUnitId = "interstitial0000";
};

} // namespace drennholt
