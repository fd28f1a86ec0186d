#pragma once

#include "engine/scene/Singleton.h"
#include "platform/ads/Ad.h"

#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// The status of an ad event for a request that was answered without an ad.
inline constexpr std::string_view kAdFreeStatus = "adfree";

/// Starts the ad service with the device's `AdSettings` and keeps an ad of each format loaded. It never shows
/// one: its work is seen only in analytics and crash reports.
class AdsSystem : public Component, public Singleton<AdsSystem> {
public:
    /// Returns at once. The request is dropped, after waiting up to 15 s for a service that is still
    /// starting.
    static void OnShow_Interstitial();

    bool IsRewardedAvailable() const { return rewardedVideoAd.ad && rewardedVideoAd.ad->IsReady(); }

    bool debugLogging = false;

private:
    /// One format's ad, from the service's start on, and the attempts to load it.
    struct Slot {
        void Load();

        std::string_view format;
        std::optional<Ad> ad;
        int retryAttempt = 0;
        RoutineHandle reload;
    };

    void OnCreate() override;
    void OnEnable() override { shuttingDown = false; }
    void OnStart() override { StartRoutine(InitializeAdMediationCoroutine()); }
    void OnDisable() override;

    Routine InitializeAdMediationCoroutine();
    void SdkInitializationCompletedEvent();
    void SdkInitializationFailedEvent(const std::string& error);

    void EnableAds();
    void CreateAd(Slot& slot, const std::string& unitId);
    Routine LoadAllAds();
    void OnAdLoaded(Slot& slot);
    void OnAdLoadFailed(Slot& slot, const std::string& error);
    Routine RetryAfterDelay(Slot* slot, double delay);

    void RequestInterstitial();
    bool CanShowInterstitialNow() const { return isAdsEnabled && interstitialAd.ad; }
    Routine WaitForInterstitialDependencies(double timeLimit);

    /// A breadcrumb, and a line in the log while `debugLogging` is on.
    void NoteStep(std::string_view step) const;
    void LogDiagnostic(std::string_view line) const;

    Slot rewardedVideoAd{"rewarded"};
    Slot interstitialAd{"interstitial"};
    bool isAdsEnabled = false;
    bool shuttingDown = false;
    RoutineHandle firstLoad;
    RoutineHandle deferredInterstitial;
};

} // namespace drennholt
