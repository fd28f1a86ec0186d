/*
 * Queues start and load requests and runs them at the device's Input stage, so that an outcome is
 * signalled from there and not from within the call that asked for it.
 */
#include "platform/ads/AdService.h"

#include "engine/scene/Device.h"

#include <utility>

namespace drennholt {

namespace {

struct Form {
    std::size_t length;
    std::string_view alphabet;
};

constexpr Form kAppKeyForm{9, "0123456789abcdef"};
constexpr Form kUnitIdForm{16, "0123456789abcdefghijklmnopqrstuvwxyz"};

void WarnIfMalformed(std::string_view name, std::string_view value, const Form& form) {
    // Length and alphabet both count: nine characters with an upper-case A among them still draw
    // the warning for the application key.
    if (value.size() != form.length || value.find_first_not_of(form.alphabet) != std::string_view::npos)
        LogWarning("AdService: the {} is not {} characters out of \"{}\".", name, form.length, form.alphabet);
}

} // namespace

AdService::AdService() {
    Device::Current().On(Stage::Input).Connect(this, &AdService::Answer);
}

void AdService::ValidateIntegration(const AdSettings& settings) const {
    WarnIfMalformed("application key", settings.appKey, kAppKeyForm);
    WarnIfMalformed("rewarded unit id", settings.rewardedUnitId, kUnitIdForm);
    WarnIfMalformed("interstitial unit id", settings.interstitialUnitId, kUnitIdForm);
}

void AdService::Start(std::string appKey, std::string userId) {
    requests.emplace_back([this, appKey = std::move(appKey), userId = std::move(userId)] {
        if (const Error error = TryStart(appKey, userId))
            startFailed(*error);
        else
            started();
    });
}

void AdService::Answer() {
    // The list is emptied before the first request runs. One that queues another, such as a
    // `loadFailed` handler that loads again, adds to the fresh list and waits for the next Answer,
    // and this loop is not disturbed.
    for (const auto& request : std::exchange(requests, {}))
        request();
}

} // namespace drennholt
